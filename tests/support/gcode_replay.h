// A G-code interpreter written from the G-code definitions, for the tests that replay our G-code:
// G20/G21 units, G0 travel with the pen up, G1 lines and G2/G3 arcs (clockwise and
// counter-clockwise about the start plus I and J, a whole turn when a move ends where it began)
// with the pen down, G4 a pause; the pen lines are the ones configured. It also runs a helper
// program and keeps its output, for the tests that read files with other programs.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "output/stroke_files.h"
#include "support/svg_reference.h"

namespace quillane::gcoderef {

struct Toolpath {
  std::vector<Stroke> strokes;          // the moves drawn, as entities in millimetres
  std::vector<svgref::Polyline> paths;  // the same traced as points, one per pen-down
  std::vector<Point> dots;              // where the pen went down and up without moving
  std::vector<std::string> faults;
  double unit = 1.0;  // millimetres per program unit
  int dwells = 0;
  bool home = false;  // the last travel went to (0,0)
};

inline double Word(const std::string& line, char letter, double fallback) {
  const std::size_t at = line.find(std::string(" ") + letter);
  return at == std::string::npos ? fallback : std::stod(line.substr(at + 2));
}

inline void TraceTurn(svgref::Polyline& path, bool counterClockwise, Point from, Point to, Point c,
                      double step = 0.05) {
  const double r = std::hypot(from.x - c.x, from.y - c.y);
  const double a0 = std::atan2(from.y - c.y, from.x - c.x);
  const double turn = counterClockwise ? 1.0 : -1.0;
  double sweep = std::fmod(turn * (std::atan2(to.y - c.y, to.x - c.x) - a0) + 4 * M_PI, 2 * M_PI);
  if (sweep < 1e-9) sweep = 2 * M_PI;
  const int steps = std::max(1, static_cast<int>(std::ceil(sweep * r / step)));
  for (int k = 1; k <= steps; ++k) {
    const double a = a0 + turn * sweep * k / steps;
    path.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
}

inline Toolpath ReplayGcode(const std::string& program, const GcodeOptions& options) {
  Toolpath path;
  std::istringstream in(program);
  std::string line;
  bool down = false, drew = false;
  Point at{0, 0};
  // The pen-down line may carry the plunge feed in its F word.
  const std::string penDown = options.penDown.substr(0, options.penDown.find(" F"));
  const auto read = [&](char letter, double fallback) {
    return Word(line, letter, fallback / path.unit) * path.unit;
  };
  while (std::getline(in, line)) {
    if (line == options.penUp) {
      if (down && !drew) path.dots.push_back(at);
      down = false;
      continue;
    }
    if (line.rfind(penDown, 0) == 0) {
      down = true;
      drew = false;
      path.paths.push_back({at});
      path.strokes.push_back({});
      continue;
    }
    const std::string code = line.substr(0, line.find(' '));
    if (code == "G20") path.unit = 25.4;
    if (code == "G4") {
      if (!down) path.faults.push_back("dwell with the pen up");
      ++path.dwells;
    }
    if (code == "G0") {
      if (down) path.faults.push_back("travel with the pen down: " + line);
      at = {read('X', at.x), read('Y', at.y)};
      path.home = at == Point{0, 0};
    } else if (code == "G1" || code == "G2" || code == "G3") {
      if (!down) {
        path.faults.push_back("drawing with the pen up: " + line);
        continue;
      }
      const Point to{read('X', at.x), read('Y', at.y)};
      if (code == "G1") {
        path.paths.back().push_back(to);
        path.strokes.back().pieces.push_back(MakeLine(at, to));
      } else {
        const Point c{at.x + read('I', 0), at.y + read('J', 0)};
        TraceTurn(path.paths.back(), code == "G3", at, to, c);
        path.strokes.back().pieces.push_back(
            MakeArc(code == "G3" ? EntityKind::kArcCounterClockwise : EntityKind::kArcClockwise, at,
                    to, c));
      }
      drew = true;
      at = to;
    }
  }
  if (down) path.faults.push_back("the pen is left down");
  return path;
}

// What a command prints on its standard output.
inline std::string RunProgram(const std::string& command) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return output;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
  return output;
}

}  // namespace quillane::gcoderef
