// An SVG path reader written from the SVG definition alone, for checking what our writers put in
// SVG files: path data (M, L, H, V, A, Z and their relative forms) becomes polylines, with each
// elliptical arc turned from its end-point form to its centre form exactly as the SVG
// implementation notes give it. It shares nothing with the program's own SVG code, so an arc whose
// flags are wrong lands on the other side of its chord here too.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/entity.h"

namespace quillane::svgref {

using Polyline = std::vector<Point>;
constexpr double kPi = 3.14159265358979323846;

// The signed angle from u to v, in radians.
inline double VectorAngle(double ux, double uy, double vx, double vy) {
  return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

// The points of one elliptical arc from (x1, y1), `step` radians apart at most, its end point last.
inline void AppendArc(Polyline& out, double x1, double y1, double rx, double ry, double phiDegrees,
                      bool largeArc, bool sweep, double x2, double y2, double step) {
  if (x1 == x2 && y1 == y2) return;  // an arc to its own start draws nothing
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  if (rx == 0 || ry == 0) {  // a zero radius makes a straight line
    out.push_back({x2, y2});
    return;
  }
  const double phi = phiDegrees * kPi / 180.0;
  const double c = std::cos(phi), s = std::sin(phi);
  // Step 1: the start in the frame centred between the ends and turned by -phi.
  const double x1p = c * (x1 - x2) / 2 + s * (y1 - y2) / 2;
  const double y1p = -s * (x1 - x2) / 2 + c * (y1 - y2) / 2;
  // Radii too small to span the ends grow until they just do.
  const double lambda = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  // Step 2: the centre in that frame; the sign picks one of the two candidate ellipses.
  const double numerator = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
  const double denominator = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
  double root = std::sqrt(std::max(0.0, numerator / denominator));
  if (largeArc == sweep) root = -root;
  const double cxp = root * rx * y1p / ry;
  const double cyp = -root * ry * x1p / rx;
  // Step 3: back to the user frame.
  const double cx = c * cxp - s * cyp + (x1 + x2) / 2;
  const double cy = s * cxp + c * cyp + (y1 + y2) / 2;
  // Step 4: the start angle and the sweep, positive for sweep-flag 1.
  const double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
  const double vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
  const double theta1 = VectorAngle(1, 0, ux, uy);
  double delta = std::fmod(VectorAngle(ux, uy, vx, vy), 2 * kPi);
  if (!sweep && delta > 0) delta -= 2 * kPi;
  if (sweep && delta < 0) delta += 2 * kPi;
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / step)));
  for (int k = 1; k < pieces; ++k) {
    const double t = theta1 + delta * k / pieces;
    out.push_back({c * rx * std::cos(t) - s * ry * std::sin(t) + cx,
                   s * rx * std::cos(t) + c * ry * std::sin(t) + cy});
  }
  out.push_back({x2, y2});
}

// Every subpath of the path data as a polyline in the file's own coordinates.
inline std::vector<Polyline> PathPolylines(std::string_view d, double step = 0.005) {
  std::vector<Polyline> lines;
  std::size_t i = 0;
  char command = 0;
  double x = 0, y = 0, startX = 0, startY = 0;
  const auto skip = [&] {
    while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
  };
  const auto number = [&]() -> double {
    skip();
    const std::string rest(d.substr(i, 64));
    char* end = nullptr;
    const double value = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str()) throw std::string("no number at ") + std::to_string(i);
    i += static_cast<std::size_t>(end - rest.c_str());
    return value;
  };
  const auto flag = [&]() -> bool {
    skip();
    if (i >= d.size() || (d[i] != '0' && d[i] != '1'))
      throw std::string("no flag at ") + std::to_string(i);
    return d[i++] == '1';
  };
  while (true) {
    skip();
    if (i >= d.size()) break;
    if (std::isalpha(static_cast<unsigned char>(d[i]))) command = d[i++];
    const bool relative = std::islower(static_cast<unsigned char>(command));
    const double ox = relative ? x : 0, oy = relative ? y : 0;
    switch (std::toupper(static_cast<unsigned char>(command))) {
      case 'M':
        x = ox + number();
        y = oy + number();
        startX = x, startY = y;
        lines.push_back({{x, y}});
        command = relative ? 'l' : 'L';  // further pairs are lines
        break;
      case 'L':
        x = ox + number();
        y = oy + number();
        lines.back().push_back({x, y});
        break;
      case 'H':
        x = ox + number();
        lines.back().push_back({x, y});
        break;
      case 'V':
        y = oy + number();
        lines.back().push_back({x, y});
        break;
      case 'Z':
        x = startX, y = startY;
        lines.back().push_back({x, y});
        break;
      case 'A': {
        const double rx = number(), ry = number(), phi = number();
        const bool large = flag(), sweep = flag();
        const double toX = ox + number(), toY = oy + number();
        AppendArc(lines.back(), x, y, rx, ry, phi, large, sweep, toX, toY, step);
        x = toX, y = toY;
        break;
      }
      default:
        throw std::string("unsupported path command ") + command;
    }
  }
  return lines;
}

// Points along an entity of the set, from its own definition (start, end, centre and turning
// sense), `step` apart at most.
inline Polyline SampleEntity(const Entity& e, double step = 0.02) {
  if (!e.IsArc()) {
    const double length = std::hypot(e.end.x - e.start.x, e.end.y - e.start.y);
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / step)));
    Polyline points;
    for (int k = 0; k <= pieces; ++k) {
      const double t = static_cast<double>(k) / pieces;
      points.push_back(
          {e.start.x + t * (e.end.x - e.start.x), e.start.y + t * (e.end.y - e.start.y)});
    }
    return points;
  }
  const double r = std::hypot(e.start.x - e.center.x, e.start.y - e.center.y);
  const double from = std::atan2(e.start.y - e.center.y, e.start.x - e.center.x);
  const double to = std::atan2(e.end.y - e.center.y, e.end.x - e.center.x);
  const bool clockwise = e.kind == EntityKind::kArcClockwise;
  double sweep = clockwise ? from - to : to - from;
  while (sweep <= 1e-12) sweep += 2 * kPi;  // equal ends: a whole circle
  const int pieces = std::max(1, static_cast<int>(std::ceil(sweep * r / step)));
  Polyline points;
  for (int k = 0; k <= pieces; ++k) {
    const double a = from + (clockwise ? -1 : 1) * sweep * k / pieces;
    points.push_back({e.center.x + r * std::cos(a), e.center.y + r * std::sin(a)});
  }
  return points;
}

inline double SegmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// How far the farthest point of `from` lies from the polylines `to`. The target segments are
// bucketed in a grid of `cell` squares, and each point searches rings of cells outwards until no
// farther ring can hold anything nearer.
inline double DirectedDistance(const std::vector<Polyline>& from, const std::vector<Polyline>& to,
                               double cell = 0.5) {
  struct Segment {
    Point a, b;
  };
  std::vector<Segment> segments;
  for (const Polyline& line : to) {
    if (line.size() == 1) segments.push_back({line[0], line[0]});
    for (std::size_t k = 1; k < line.size(); ++k) segments.push_back({line[k - 1], line[k]});
  }
  if (segments.empty()) return std::numeric_limits<double>::infinity();
  const auto index = [cell](double v) { return static_cast<long long>(std::floor(v / cell)); };
  std::map<std::pair<long long, long long>, std::vector<std::size_t>> grid;
  long long minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    const long long x0 = index(std::min(s.a.x, s.b.x)), x1 = index(std::max(s.a.x, s.b.x));
    const long long y0 = index(std::min(s.a.y, s.b.y)), y1 = index(std::max(s.a.y, s.b.y));
    if (i == 0) minX = x0, minY = y0, maxX = x1, maxY = y1;
    minX = std::min(minX, x0), minY = std::min(minY, y0);
    maxX = std::max(maxX, x1), maxY = std::max(maxY, y1);
    for (long long x = x0; x <= x1; ++x)
      for (long long y = y0; y <= y1; ++y) grid[{x, y}].push_back(i);
  }
  double worst = 0;
  for (const Polyline& line : from) {
    for (Point p : line) {
      const long long px = index(p.x), py = index(p.y);
      const long long reach = std::max({std::llabs(px - minX), std::llabs(px - maxX),
                                        std::llabs(py - minY), std::llabs(py - maxY)});
      double best = std::numeric_limits<double>::infinity();
      for (long long ring = 0; ring <= reach; ++ring) {
        for (long long x = px - ring; x <= px + ring; ++x) {
          for (long long y = py - ring; y <= py + ring; ++y) {
            if (std::max(std::llabs(x - px), std::llabs(y - py)) != ring) continue;
            const auto found = grid.find({x, y});
            if (found == grid.end()) continue;
            for (std::size_t i : found->second)
              best = std::min(best, SegmentDistance(p, segments[i].a, segments[i].b));
          }
        }
        if (best <= ring * cell) break;
      }
      worst = std::max(worst, best);
    }
  }
  return worst;
}

inline double Hausdorff(const std::vector<Polyline>& a, const std::vector<Polyline>& b) {
  return std::max(DirectedDistance(a, b), DirectedDistance(b, a));
}

}  // namespace quillane::svgref
