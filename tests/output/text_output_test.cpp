// Text for machines: the layout into strokes, the pen-travel order, and the three files read back
// by independent readers (python's XML parser and an SVG path evaluator written from the SVG
// definition, ezdxf for DXF) and by a small G-code
// interpreter that checks the pen is never down while travelling nor up while drawing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "geometry/primitives.h"
#include "import/dxf_reader.h"
#include "model/file_io.h"
#include "output/pen_order.h"
#include "output/stroke_files.h"
#include "support/gcode_replay.h"
#include "support/svg_reference.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;

constexpr double kWritten = 1e-4;  // files carry four decimals

Entity Arc(EntityKind kind, Point start, Point end, Point center, int chain) {
  return MakeArc(kind, start, end, center, chain);
}

// Lines, arcs both ways, a full circle and a stroke of two chains.
CharacterSet SmallFont() {
  CharacterSet set;
  set['A'] = {21,
              {MakeLine({0, 0}, {10.5, 21}, 1), MakeLine({10.5, 21}, {21, 0}, 1),
               MakeLine({5, 10}, {16, 10}, 2)}};
  set['O'] = {21, {Arc(EntityKind::kArcCounterClockwise, {20, 10.5}, {20, 10.5}, {10.5, 10.5}, 1)}};
  set['C'] = {14,
              {Arc(EntityKind::kArcCounterClockwise, {12, 18}, {12, 3}, {12, 10.5}, 1),
               Arc(EntityKind::kArcClockwise, {12, 3}, {4, 3}, {8, 3}, 1)}};
  set[' '] = {10, {}};
  return set;
}

using gcoderef::RunProgram;

class TextOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("quillane-text-out-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (folder_ / name).string();
    EXPECT_TRUE(WriteFileAtomically(path, bytes));
    return path;
  }
  fs::path folder_;
};

TEST_F(TextOutputTest, LayoutPlacesCharactersLinesAndAlignment) {
  const CharacterSet set = SmallFont();
  TextOptions options;
  options.height = 21;  // one unit per font unit
  options.letterSpacing = 1;
  TextLayoutResult laid = LayoutTextStrokes(set, "AA", options);
  // Two strokes per A (the legs, the bar); the second A starts one width and one spacing on.
  ASSERT_EQ(laid.strokes.size(), 4u);
  EXPECT_EQ(laid.strokes[0].pieces.size(), 2u);
  EXPECT_EQ(laid.strokes[2].Start(), (Point{22, 0}));

  options.height = 10.5;  // half size
  options.letterSpacing = 0;
  options.align = TextAlign::kRight;
  laid = LayoutTextStrokes(set, "A\r\nO A\n", options);
  EXPECT_EQ(laid.strokes[0].Start(), (Point{-10.5, 0}));  // "A" ends at x = 0
  // The second line, 1.5 heights down: "O A" is 10.5 + 5 + 10.5 wide.
  EXPECT_EQ(laid.strokes[2].Start(), (Point{-26 + 10, -15.75 + 5.25}));
  EXPECT_EQ(laid.skippedCharacters, 0);

  options.align = TextAlign::kCenter;
  laid = LayoutTextStrokes(set, "A", options);
  EXPECT_EQ(laid.strokes[0].Start(), (Point{-5.25, 0}));
  EXPECT_EQ(LayoutTextStrokes(set, "AzA", options).skippedCharacters, 1);
  EXPECT_TRUE(LayoutTextStrokes(set, "", options).strokes.empty());
}

std::vector<Stroke> Paragraph(const CharacterSet& set) {
  std::string text;
  const char* words[] = {"CAO", "A", "OCA", "CC", "AOA"};
  for (int line = 0; line < 6; ++line) {
    for (int w = 0; w < 8; ++w) text += std::string(words[(line * 3 + w) % 5]) + " ";
    text += "\n";
  }
  return LayoutTextStrokes(set, text, {}).strokes;
}

// A stroke written so that the same stroke drawn either way reads the same.
std::string Canonical(const Stroke& stroke) {
  auto text = [](const Stroke& s) {
    std::ostringstream out;
    for (const Entity& e : s.pieces)
      out << int(e.kind) << ":" << e.start.x << "," << e.start.y << ">" << e.end.x << "," << e.end.y
          << "@" << e.center.x << "," << e.center.y << ";";
    return out.str();
  };
  return std::min(text(stroke), text(ReverseStroke(stroke)));
}

TEST_F(TextOutputTest, ReorderingDrawsTheSameStrokesWithLessTravel) {
  const CharacterSet set = SmallFont();
  const std::vector<Stroke> font = Paragraph(set);
  std::multiset<std::string> expected;
  for (const Stroke& s : font) expected.insert(Canonical(s));

  std::map<StrokeOrder, double> travel;
  for (StrokeOrder order : {StrokeOrder::kFont, StrokeOrder::kGreedy, StrokeOrder::kOptimized}) {
    PenOrderOptions options;
    options.order = order;
    const std::vector<Stroke> ordered = OrderStrokes(font, options);
    std::multiset<std::string> drawn;
    for (const Stroke& s : ordered) drawn.insert(Canonical(s));
    EXPECT_EQ(drawn, expected) << int(order);
    EXPECT_NEAR(DrawingLength(ordered), DrawingLength(font), 1e-9);
    travel[order] = PenUpTravel(ordered, options.home);
  }
  EXPECT_LT(travel[StrokeOrder::kGreedy], 0.8 * travel[StrokeOrder::kFont]);
  EXPECT_LE(travel[StrokeOrder::kOptimized], travel[StrokeOrder::kGreedy] + 1e-9);

  // Strokes that must keep their direction are only reordered.
  PenOrderOptions forward;
  forward.allowReverse = false;
  std::multiset<std::string> kept, expectedKept;
  auto exact = [](const Stroke& s) {
    std::ostringstream out;
    for (const Entity& e : s.pieces) out << e.start.x << "," << e.start.y << ";";
    return out.str();
  };
  for (const Stroke& s : font) expectedKept.insert(exact(s));
  for (const Stroke& s : OrderStrokes(font, forward)) kept.insert(exact(s));
  EXPECT_EQ(kept, expectedKept);
}

TEST_F(TextOutputTest, OrderingCopesWithDegenerateLayouts) {
  // One stroke, strokes on one vertical line, all strokes on one point, and text far from home.
  const Stroke vertical{{MakeLine({3, 0}, {3, 10})}};
  const Stroke dot{{MakeArc(EntityKind::kArcClockwise, {5, 5}, {5, 5}, {5, 4.5})}};
  const Stroke far{{MakeLine({1e6, -1e6}, {1e6 + 1, -1e6})}};
  const std::vector<std::vector<Stroke>> layouts = {
      {vertical},
      {vertical, Stroke{{MakeLine({3, 20}, {3, 30})}}, Stroke{{MakeLine({3, 12}, {3, 15})}}},
      {dot, dot, dot},
      {far, vertical, far},
  };
  for (const auto& strokes : layouts) {
    for (StrokeOrder order : {StrokeOrder::kGreedy, StrokeOrder::kOptimized}) {
      PenOrderOptions options;
      options.order = order;
      const std::vector<Stroke> ordered = OrderStrokes(strokes, options);
      ASSERT_EQ(ordered.size(), strokes.size());
      EXPECT_LE(PenUpTravel(ordered, options.home), PenUpTravel(strokes, options.home) + 1e-9);
    }
  }
}

// The paths of a written SVG, read by python's XML parser and evaluated by the SVG definition,
// turned back to the drawing's y-up frame.
struct SvgRead {
  std::string width, height;
  std::vector<svgref::Polyline> paths;
};

SvgRead ReadSvgBack(const std::string& path) {
  std::istringstream lines(
      RunProgram("/usr/bin/python3 " QUILLANE_SOURCE_DIR "/tests/output/svg_paths.py " + path));
  SvgRead read;
  std::string word;
  while (lines >> word) {
    std::string rest;
    std::getline(lines, rest);
    if (word == "size") {
      std::istringstream(rest) >> read.width >> read.height;
    } else if (word == "d") {
      for (svgref::Polyline& line : svgref::PathPolylines(rest)) {
        for (Point& p : line) p.y = -p.y;
        read.paths.push_back(std::move(line));
      }
    }
  }
  return read;
}

std::vector<svgref::Polyline> SampledStrokes(const std::vector<Stroke>& strokes,
                                             double step = 0.02) {
  std::vector<svgref::Polyline> lines;
  for (const Stroke& s : strokes)
    for (const Entity& e : s.pieces) lines.push_back(svgref::SampleEntity(e, step));
  return lines;
}

TEST_F(TextOutputTest, SvgArcsBulgeTheWaySetArcsTurn) {
  // An arch over the base line: clockwise from the left end, it passes over its centre.
  CharacterSet set;
  set['A'] = {12, {Arc(EntityKind::kArcClockwise, {2, 15}, {12, 15}, {7, 15}, 1)}};
  set['U'] = {12, {Arc(EntityKind::kArcCounterClockwise, {2, 15}, {12, 15}, {7, 15}, 1)}};
  TextOptions options;
  options.height = 21;  // one unit a millimetre
  for (const auto& [text, top] : {std::pair{"A", 20.0}, std::pair{"U", 10.0}}) {
    SCOPED_TRACE(text);
    const std::vector<Stroke> strokes = LayoutTextStrokes(set, text, options).strokes;
    const SvgRead read = ReadSvgBack(Write("arch.svg", WriteStrokesSvg(strokes, {})));
    ASSERT_EQ(read.paths.size(), 1u);
    const svgref::Polyline& arc = read.paths[0];
    // The middle of the path's points; a mirrored arc would put it 10 away.
    EXPECT_NEAR(Distance(arc[arc.size() / 2], {7, top}), 0, 0.05);
  }
}

TEST_F(TextOutputTest, SvgReadsBackAsTheSameStrokes) {
  // Lines, arcs of a quarter, a half and three quarters both ways, and full circles both ways.
  CharacterSet set = SmallFont();
  set['Q'] = {14,
              {Arc(EntityKind::kArcCounterClockwise, {12, 5}, {7, 10}, {7, 5}, 1),
               Arc(EntityKind::kArcClockwise, {7, 10}, {7, 0}, {7, 5}, 1),
               Arc(EntityKind::kArcCounterClockwise, {7, 0}, {2, 5}, {7, 5}, 1),
               Arc(EntityKind::kArcClockwise, {2, 15}, {7, 20}, {7, 15}, 2),
               Arc(EntityKind::kArcCounterClockwise, {10, 12}, {10, 12}, {10, 14}, 3),
               Arc(EntityKind::kArcClockwise, {4, 12}, {4, 12}, {4, 14}, 4)}};
  const std::vector<Stroke> strokes = LayoutTextStrokes(set, "ACO\nQ", {}).strokes;
  const SvgRead read = ReadSvgBack(Write("text.svg", WriteStrokesSvg(strokes, {})));
  EXPECT_THAT(read.width, testing::EndsWith("mm"));
  EXPECT_THAT(read.height, testing::EndsWith("mm"));
  EXPECT_EQ(read.paths.size(), strokes.size());
  const std::vector<svgref::Polyline> expected = SampledStrokes(strokes);
  // Four written decimals and the sampling stay far below the chord a mirrored arc would cross.
  EXPECT_LT(svgref::DirectedDistance(read.paths, expected), 0.001);
  EXPECT_LT(svgref::DirectedDistance(expected, read.paths), 0.001);
}

TEST_F(TextOutputTest, DxfReadsBackInAnIndependentReader) {
  const std::vector<Stroke> strokes = LayoutTextStrokes(SmallFont(), "CO", {}).strokes;
  const std::string path = Write("text.dxf", WriteStrokesDxf(strokes));
  std::istringstream lines(
      RunProgram("/usr/bin/python3 " QUILLANE_SOURCE_DIR "/tests/output/dxf_entities.py " + path));
  std::string word, version, units, errors;
  lines >> word >> version;
  ASSERT_EQ(word, "version") << lines.str();
  // DXF 2000, the first version that carries the drawing's units: millimetres.
  EXPECT_EQ(version, "AC1015");
  lines >> word >> units >> word >> errors;
  EXPECT_EQ(units, "4");
  EXPECT_EQ(errors, "0") << lines.str();
  std::vector<Entity> pieces;
  for (const Stroke& s : strokes) pieces.insert(pieces.end(), s.pieces.begin(), s.pieces.end());
  std::size_t i = 0;
  std::string layer;
  while (lines >> word >> layer) {
    ASSERT_LT(i, pieces.size());
    const Entity& e = pieces[i++];
    EXPECT_EQ(layer, "TEXT");
    if (word == "CIRCLE") {
      double cx, cy, r;
      lines >> cx >> cy >> r;
      EXPECT_EQ(e.start, e.end);
      EXPECT_NEAR(Distance({cx, cy}, e.center), 0, kWritten);
      continue;
    }
    ASSERT_EQ(word, "ARC");
    double cx, cy, r, from, to;
    lines >> cx >> cy >> r >> from >> to;
    // Counter-clockwise from `from` to `to`: a clockwise arc comes from its end.
    const bool clockwise = e.kind == EntityKind::kArcClockwise;
    const Point first = PolarPoint({cx, cy}, r, from * M_PI / 180);
    const Point second = PolarPoint({cx, cy}, r, to * M_PI / 180);
    EXPECT_NEAR(Distance(first, clockwise ? e.end : e.start), 0, 10 * kWritten);
    EXPECT_NEAR(Distance(second, clockwise ? e.start : e.end), 0, 10 * kWritten);
  }
  EXPECT_EQ(i, pieces.size());
}

TEST_F(TextOutputTest, DxfReadsBackInTheProgramsOwnImporter) {
  const std::vector<Stroke> strokes = LayoutTextStrokes(SmallFont(), "ACO", {}).strokes;
  const DXFReadResult read = ReadDXFText(WriteStrokesDxf(strokes));
  ASSERT_EQ(read.status, DXFReadStatus::kOk);
  EXPECT_EQ(read.badNumbers, 0u);
  std::vector<Entity> pieces;
  for (const Stroke& s : strokes) pieces.insert(pieces.end(), s.pieces.begin(), s.pieces.end());
  ASSERT_EQ(read.entities.size(), pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Entity& want = pieces[i];
    const Entity& got = read.entities[i];
    EXPECT_EQ(got.IsArc(), want.IsArc()) << i;
    if (!want.IsArc()) {
      EXPECT_NEAR(Distance(got.start, want.start), 0, 0.001) << i;
      EXPECT_NEAR(Distance(got.end, want.end), 0, 0.001) << i;
      continue;
    }
    // DXF arcs run counter-clockwise, so a clockwise arc comes back from its other end.
    const bool clockwise = want.kind == EntityKind::kArcClockwise;
    EXPECT_NEAR(Distance(got.center, want.center), 0, 0.001) << i;
    EXPECT_NEAR(Distance(got.start, clockwise ? want.end : want.start), 0, 0.001) << i;
    EXPECT_NEAR(Distance(got.end, clockwise ? want.start : want.end), 0, 0.001) << i;
  }
}

TEST_F(TextOutputTest, GcodeReplaysIntoTheSameStrokesWithThePenNeverWrong) {
  const CharacterSet set = SmallFont();
  for (const GcodeOptions& options :
       {GcodeOptions{}, GcodeOptions{"M5", "M3 S1000", 2400, false}}) {
    PenOrderOptions order;
    const std::vector<Stroke> strokes = OrderStrokes(Paragraph(set), order);
    const gcoderef::Toolpath replay =
        gcoderef::ReplayGcode(WriteStrokesGcode(strokes, options), options);
    EXPECT_THAT(replay.faults, testing::IsEmpty());
    // Chords of 0.05 on both sides stay well inside this; a wrong turn misses by a radius.
    EXPECT_LT(svgref::Hausdorff(replay.paths, SampledStrokes(strokes, 0.05)), 0.002);
    // Strokes that meet end to start are drawn without lifting, so compare piece by piece.
    std::vector<Entity> drawn, expected;
    for (const Stroke& s : replay.strokes)
      drawn.insert(drawn.end(), s.pieces.begin(), s.pieces.end());
    for (const Stroke& s : strokes)
      expected.insert(expected.end(), s.pieces.begin(), s.pieces.end());
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].kind == EntityKind::kArcClockwise,
                expected[i].kind == EntityKind::kArcClockwise)
          << i;
      EXPECT_NEAR(Distance(drawn[i].start, expected[i].start), 0, 2 * kWritten) << i;
      EXPECT_NEAR(Distance(drawn[i].end, expected[i].end), 0, 2 * kWritten) << i;
      if (expected[i].IsArc()) {
        EXPECT_NEAR(Distance(drawn[i].center, expected[i].center), 0, 2 * kWritten) << i;
      }
    }
  }
}

TEST(StrokeFormatTest, TheFileNameChoosesTheFormat) {
  EXPECT_EQ(StrokeFormatForPath("a/b.SVG"), StrokeFileFormat::kSvg);
  EXPECT_EQ(StrokeFormatForPath("b.dxf"), StrokeFileFormat::kDxf);
  EXPECT_EQ(StrokeFormatForPath("b.nc"), StrokeFileFormat::kGcode);
  EXPECT_EQ(StrokeFormatForPath("b.gcode"), StrokeFileFormat::kGcode);
  EXPECT_EQ(StrokeFormatForPath("b.txt"), std::nullopt);
  EXPECT_EQ(StrokeFormatForPath("dir.svg/file"), std::nullopt);
}

}  // namespace
}  // namespace quillane
