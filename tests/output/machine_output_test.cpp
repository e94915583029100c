// Text for machines beyond the drawing formats: HPGL replayed by an interpreter written here from
// the command definitions, G-code with dwell, plunge feed, inches and arcs as lines replayed the
// same way, ezdxf's view of the DXF's units and dots, the layout choices (spacing, tabs, origin,
// dots), and the choices kept in the settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "geometry/primitives.h"
#include "model/file_io.h"
#include "output/text_job.h"
#include "output/text_job_settings.h"
#include "support/gcode_replay.h"
#include "support/svg_reference.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
constexpr EntityKind kCcw = EntityKind::kArcCounterClockwise, kCw = EntityKind::kArcClockwise;

// Lines, arcs both ways, a full circle and a hand-made dot (a zero-length line of its own).
CharacterSet MachineFont() {
  CharacterSet set;
  set['A'] = {21,
              {MakeLine({0, 0}, {10.5, 21}, 1), MakeLine({10.5, 21}, {21, 0}, 1),
               MakeLine({5, 10}, {16, 10}, 2)}};
  set['O'] = {21, {MakeArc(kCcw, {20, 10.5}, {20, 10.5}, {10.5, 10.5}, 1)}};
  set['C'] = {
      14,
      {MakeArc(kCcw, {12, 18}, {12, 3}, {12, 10.5}, 1), MakeArc(kCw, {12, 3}, {4, 3}, {8, 3}, 1)}};
  set['i'] = {6, {MakeLine({3, 0}, {3, 10}, 1), MakeLine({3, 14}, {3, 14}, 2)}};
  set[' '] = {10, {}};
  return set;
}

std::vector<svgref::Polyline> Sampled(const std::vector<Stroke>& strokes) {
  std::vector<svgref::Polyline> lines;
  for (const Stroke& s : strokes)
    for (const Entity& e : s.pieces) lines.push_back(svgref::SampleEntity(e, 0.05));
  return lines;
}

// Splits "PU10,20,30,40;" into the command and its numbers.
struct Instruction {
  std::string name;
  std::vector<double> numbers;
};

std::vector<Instruction> HpglInstructions(const std::string& program) {
  std::vector<Instruction> out;
  std::string text;
  for (char c : program)
    if (c != '\n' && c != '\r') text += c;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = text.find(';', i);
    const std::string item = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
    i = end == std::string::npos ? text.size() : end + 1;
    if (item.size() < 2) continue;
    Instruction instruction{item.substr(0, 2), {}};
    std::stringstream numbers(item.substr(2));
    std::string field;
    while (std::getline(numbers, field, ','))
      if (!field.empty()) instruction.numbers.push_back(std::stod(field));
    out.push_back(instruction);
  }
  return out;
}

// An HPGL plotter as the language defines it: PU and PD move to each coordinate pair with the pen
// up or down (absolute plotting, 40 units a millimetre), AA draws an arc about an absolute centre
// through a signed angle (positive counter-clockwise) from where the pen is. Returns the pen-down
// paths in millimetres, the dots, and the faults.
struct Plot {
  std::vector<svgref::Polyline> paths;
  std::vector<Point> dots;
  std::vector<std::string> faults;
  Point end;
  bool initialised = false, penSelected = false;
};

Plot ReplayHpgl(const std::string& program) {
  Plot plot;
  bool down = false;
  Point at{0, 0};
  bool drewSinceDown = false;
  const auto mm = [](double units) { return units / 40.0; };
  for (const Instruction& in : HpglInstructions(program)) {
    if (in.name == "IN") {
      plot.initialised = true;
    } else if (in.name == "SP") {
      plot.penSelected = !in.numbers.empty() && in.numbers[0] > 0;
    } else if (in.name == "PU" || in.name == "PD") {
      if (in.name == "PU" && down && !drewSinceDown) plot.dots.push_back(at);
      const bool wasDown = down;
      down = in.name == "PD";
      if (down && !wasDown) {
        plot.paths.push_back({at});
        drewSinceDown = false;
      }
      if (in.numbers.size() % 2 != 0) plot.faults.push_back("odd coordinates in " + in.name);
      for (std::size_t k = 0; k + 1 < in.numbers.size(); k += 2) {
        at = {mm(in.numbers[k]), mm(in.numbers[k + 1])};
        if (down) {
          plot.paths.back().push_back(at);
          drewSinceDown = true;
        }
      }
    } else if (in.name == "AA") {
      if (!down) plot.faults.push_back("AA with the pen up");
      if (in.numbers.size() < 3) {
        plot.faults.push_back("short AA");
        continue;
      }
      const Point c{mm(in.numbers[0]), mm(in.numbers[1])};
      const double r = std::hypot(at.x - c.x, at.y - c.y);
      const double a0 = std::atan2(at.y - c.y, at.x - c.x);
      const double sweep = in.numbers[2] * M_PI / 180.0;
      const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) * r / 0.05)));
      for (int k = 1; k <= steps; ++k) {
        at = {c.x + r * std::cos(a0 + sweep * k / steps),
              c.y + r * std::sin(a0 + sweep * k / steps)};
        plot.paths.back().push_back(at);
      }
      drewSinceDown = true;
    } else {
      plot.faults.push_back("unknown instruction " + in.name);
    }
  }
  if (down) plot.faults.push_back("the pen is left down");
  plot.end = at;
  return plot;
}

TextJob Job(StrokeFileFormat format) {
  TextJob job;
  job.format = format;
  job.layout.height = 21;  // one font unit a millimetre
  return job;
}

TEST(HpglOutput, ReplaysOntoTheStrokesWithinOnePlotterUnit) {
  const CharacterSet set = MachineFont();
  for (const ArcOutput arcs : {ArcOutput::kNative, ArcOutput::kLines}) {
    SCOPED_TRACE(arcs == ArcOutput::kNative ? "AA arcs" : "arcs as lines");
    TextJob job = Job(StrokeFileFormat::kHpgl);
    job.arcs = arcs;
    job.layout.height = 10;
    // The strokes as laid out, with their true arcs, whatever the file makes of them.
    TextJob reference = job;
    reference.arcs = ArcOutput::kNative;
    reference.order.order = job.order.order = StrokeOrder::kFont;
    const TextJobResult result = RunTextJob(set, "ACO i\nOA", job);
    const std::vector<Stroke> truth = RunTextJob(set, "ACO i\nOA", reference).strokes;
    const Plot plot = ReplayHpgl(result.bytes);
    EXPECT_THAT(plot.faults, testing::IsEmpty());
    EXPECT_TRUE(plot.initialised && !plot.penSelected);  // IN first; SP0 puts the pen away
    EXPECT_THAT(result.bytes, testing::StartsWith("IN;SP1;"));
    EXPECT_EQ(plot.end, (Point{0, 0}));
    if (arcs == ArcOutput::kLines) {
      EXPECT_THAT(result.bytes, testing::Not(testing::HasSubstr("AA")));
    }
    // One plotter unit, the chord tolerance for lines, the replay's own chords.
    const double tolerance = 0.025 + (arcs == ArcOutput::kLines ? job.chordTolerance : 0) + 0.001;
    EXPECT_LT(svgref::Hausdorff(plot.paths, Sampled(truth)), tolerance);
    // The i's dot is dabbed where it stands: 14/21 of the height above the base line.
    ASSERT_EQ(plot.dots.size(), 1u);
    EXPECT_NEAR(plot.dots[0].y, 10.0 * 14 / 21, 0.0125);
  }
}

TEST(GcodeOutput, MachineChoicesReplayOntoTheStrokes) {
  const CharacterSet set = MachineFont();
  struct Case {
    const char* name;
    bool inches;
    ArcOutput arcs;
    double dwell;
    double plunge;
    bool home;
  };
  const Case cases[] = {
      {"millimetres, true arcs", false, ArcOutput::kNative, 0, 0, true},
      {"inches, arcs as lines, dwell, plunge feed, no return", true, ArcOutput::kLines, 250, 120,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextJob job = Job(StrokeFileFormat::kGcode);
    job.order.order = StrokeOrder::kFont;
    job.gcode.inches = c.inches;
    job.arcs = c.arcs;
    job.gcode.dwellMs = c.dwell;
    job.gcode.plungeFeed = c.plunge;
    job.gcode.returnHome = c.home;
    TextJob reference = job;
    reference.arcs = ArcOutput::kNative;
    const TextJobResult result = RunTextJob(set, "CiO", job);
    const gcoderef::Toolpath path = gcoderef::ReplayGcode(result.bytes, job.gcode);
    EXPECT_THAT(path.faults, testing::IsEmpty());
    EXPECT_EQ(path.unit, c.inches ? 25.4 : 1.0);
    // Four decimals of an inch are 0.00254 mm.
    const double written = c.inches ? 0.0013 : 0.0001;
    const double tolerance =
        written + (c.arcs == ArcOutput::kLines ? job.chordTolerance : 0) + 0.001;
    EXPECT_LT(svgref::Hausdorff(path.paths, Sampled(RunTextJob(set, "CiO", reference).strokes)),
              tolerance);
    EXPECT_EQ(path.dots.size(), 1u);
    EXPECT_EQ(path.home, c.home);
    EXPECT_EQ(path.dwells, c.dwell > 0 ? static_cast<int>(path.paths.size()) : 0);
    if (c.dwell > 0) {
      EXPECT_THAT(result.bytes, testing::HasSubstr("\nG4 P0.25\n"));
    }
    if (c.plunge > 0) {
      EXPECT_THAT(result.bytes, testing::HasSubstr("\nG1 Z0 F120\n"));
    }
    if (c.arcs == ArcOutput::kLines) {
      EXPECT_THAT(result.bytes, testing::Not(testing::HasSubstr("\nG2 ")));
    }
    // The figures count the way home when the file goes there.
    const double back = Distance(result.strokes.back().End(), {0, 0});
    EXPECT_NEAR(result.penUpTravel - PenUpTravel(result.strokes, {0, 0}), c.home ? back : 0, 1e-9);
  }
}

TEST(DxfOutput, EzdxfSeesMillimetresDotsAndArcsAsLines) {
  const CharacterSet set = MachineFont();
  TextJob job = Job(StrokeFileFormat::kDxf);
  job.arcs = ArcOutput::kLines;
  const TextJobResult result = RunTextJob(set, "iO", job);
  const fs::path file =
      fs::temp_directory_path() / ("quillane-dxf-" + std::to_string(::getpid()) + ".dxf");
  ASSERT_TRUE(WriteFileAtomically(file.string(), result.bytes));
  std::istringstream lines(gcoderef::RunProgram(
      "/usr/bin/python3 " QUILLANE_SOURCE_DIR "/tests/output/dxf_entities.py " + file.string()));
  fs::remove(file);
  std::string word, layer;
  std::map<std::string, int> kinds;
  std::vector<svgref::Polyline> drawn;
  std::map<std::string, std::string> header;
  for (int i = 0; i < 3 && lines >> word; ++i) lines >> header[word];
  EXPECT_EQ(header["version"], "AC1015");
  EXPECT_EQ(header["units"], "4");
  EXPECT_EQ(header["errors"], "0");
  while (lines >> word >> layer) {
    ++kinds[word];
    if (word == "LINE") {
      double x1, y1, x2, y2;
      lines >> x1 >> y1 >> x2 >> y2;
      drawn.push_back({{x1, y1}, {x2, y2}});
    } else if (word == "POINT") {
      double x, y;
      lines >> x >> y;
      drawn.push_back({{x, y}});
      EXPECT_NEAR(y, 14, 1e-4);
    }
  }
  EXPECT_EQ(kinds["POINT"], 1);
  EXPECT_EQ(kinds["ARC"] + kinds["CIRCLE"], 0);
  EXPECT_GT(kinds["LINE"], 20);
  TextJob reference = job;
  reference.arcs = ArcOutput::kNative;
  EXPECT_LT(svgref::Hausdorff(drawn, Sampled(RunTextJob(set, "iO", reference).strokes)),
            job.chordTolerance + 0.001);
}

TEST(TextLayout, SpacingTabsOriginAndDots) {
  const CharacterSet set = MachineFont();
  TextOptions options;
  options.height = 21;
  options.letterSpacing = 2;
  options.lineSpacing = 2;
  // A tab runs to the next stop, four spaces (with their spacing) from the line's start.
  TextLayoutResult laid = LayoutTextStrokes(set, "i\ti\nA", options);
  ASSERT_EQ(laid.strokes.size(), 6u);  // i, its dot, i, its dot, the A's two
  EXPECT_EQ(laid.strokes[2].Start(), (Point{4 * 12 + 3, 0}));
  EXPECT_EQ(laid.strokes[1].pieces.size(), 1u);  // the dot, a zero-length piece
  EXPECT_EQ(laid.strokes[1].Start(), laid.strokes[1].End());
  EXPECT_EQ(laid.strokes[4].Start(), (Point{0, -42}));
  // A zero-length line inside a stroke is still nothing.
  CharacterSet inner = set;
  inner['l'] = {
      6, {MakeLine({3, 0}, {3, 5}, 1), MakeLine({3, 5}, {3, 5}, 1), MakeLine({3, 5}, {3, 9}, 1)}};
  EXPECT_EQ(LayoutTextStrokes(inner, "l", {}).strokes.size(), 1u);
  // Corners of the box round what is drawn.
  options.origin = TextOrigin::kTopLeft;
  laid = LayoutTextStrokes(set, "A\nA", options);
  Box box{laid.strokes[0].Start(), laid.strokes[0].Start()};
  for (const Stroke& s : laid.strokes)
    for (const Entity& e : s.pieces) WidenBox(box, e.start), WidenBox(box, e.end);
  EXPECT_EQ(box.min.x, 0);
  EXPECT_EQ(box.max.y, 0);
  options.origin = TextOrigin::kBottomLeft;
  laid = LayoutTextStrokes(set, "A\nA", options);
  EXPECT_EQ(laid.strokes[2].Start(), (Point{0, 0}));  // the lower A's foot
}

TEST(TextJobSettings, ChoicesComeBackAndBadValuesKeepTheirDefaults) {
  MemorySettingsStore store;
  TextJob job;
  job.layout.height = 7.5;
  job.layout.origin = TextOrigin::kTopLeft;
  job.format = StrokeFileFormat::kHpgl;
  job.arcs = ArcOutput::kLines;
  job.chordTolerance = 0.05;
  job.gcode.penUp = "M5";
  job.gcode.penDown = "M3 S1000";
  job.gcode.dwellMs = 150;
  job.gcode.inches = true;
  job.gcode.returnHome = false;
  SaveTextJob(store, job);
  const TextJob back = LoadTextJob(store);
  EXPECT_EQ(back.layout.height, 7.5);
  EXPECT_EQ(back.layout.origin, TextOrigin::kTopLeft);
  EXPECT_EQ(back.format, StrokeFileFormat::kHpgl);
  EXPECT_EQ(back.arcs, ArcOutput::kLines);
  EXPECT_EQ(back.chordTolerance, 0.05);
  EXPECT_EQ(back.gcode.penDown, "M3 S1000");
  EXPECT_EQ(back.gcode.dwellMs, 150);
  EXPECT_TRUE(back.gcode.inches);
  EXPECT_FALSE(back.hpgl.returnHome);
  for (const char* key : {"Height", "Format", "Arcs", "Chord Tolerance"})
    store.Write("Export Text", key, "-1e999");
  store.Write("Export Text", "Format", "9");
  const TextJob defaults = LoadTextJob(store);
  EXPECT_EQ(defaults.layout.height, TextJob{}.layout.height);
  EXPECT_EQ(defaults.format, StrokeFileFormat::kSvg);
  EXPECT_EQ(defaults.chordTolerance, kDefaultChordTolerance);
}

}  // namespace
}  // namespace quillane
