// Text for machines: the layout into strokes, the pen-travel order, and the three files read back
// by independent readers (python's XML parser for SVG, ezdxf for DXF) and by a small G-code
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

std::string RunProgram(const std::string& command) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return output;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
  return output;
}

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

TEST_F(TextOutputTest, SvgReadsBackAsTheSameStrokes) {
  const std::vector<Stroke> strokes = LayoutTextStrokes(SmallFont(), "ACO", {}).strokes;
  const std::string path = Write("text.svg", WriteStrokesSvg(strokes, {}));
  std::istringstream lines(
      RunProgram("/usr/bin/python3 " QUILLANE_SOURCE_DIR "/tests/output/svg_paths.py " + path));
  std::string word;
  lines >> word;
  ASSERT_EQ(word, "size");
  std::string width, height, viewBox;
  lines >> width >> height;
  EXPECT_THAT(width, testing::EndsWith("mm"));
  std::getline(lines, viewBox);

  std::size_t index = 0;
  std::size_t pieceIndex = 0;
  Point at;
  int paths = 0;
  while (lines >> word) {
    if (word == "path") {
      ++paths;
      continue;
    }
    if (word == "M") {
      double x, y;
      lines >> x >> y;
      index = static_cast<std::size_t>(paths - 1);
      pieceIndex = 0;
      ASSERT_LT(index, strokes.size());
      at = {x, -y};
      EXPECT_NEAR(Distance(at, strokes[index].Start()), 0, kWritten);
      continue;
    }
    ASSERT_LT(pieceIndex, strokes[index].pieces.size());
    const Entity& piece = strokes[index].pieces[pieceIndex];
    if (word == "L") {
      double x, y;
      lines >> x >> y;
      EXPECT_FALSE(piece.IsArc());
      EXPECT_NEAR(Distance({x, -y}, piece.end), 0, kWritten);
      ++pieceIndex;
      continue;
    }
    ASSERT_EQ(word, "A");
    double rx, ry, rotation, large, sweep, x, y;
    lines >> rx >> ry >> rotation >> large >> sweep >> x >> y;
    ASSERT_TRUE(piece.IsArc());
    EXPECT_NEAR(rx, Distance(piece.center, piece.start), kWritten);
    EXPECT_EQ(rx, ry);
    // With y turned down, SVG's positive sweep is the drawing's counter-clockwise.
    EXPECT_EQ(sweep == 1.0, piece.kind == EntityKind::kArcCounterClockwise);
    const Point end{x, -y};
    if (piece.start == piece.end && Distance(end, piece.end) > kWritten) continue;  // half way
    EXPECT_NEAR(Distance(end, piece.end), 0, kWritten);
    ++pieceIndex;
  }
  EXPECT_EQ(paths, static_cast<int>(strokes.size()));
}

TEST_F(TextOutputTest, DxfReadsBackInAnIndependentReader) {
  const std::vector<Stroke> strokes = LayoutTextStrokes(SmallFont(), "CO", {}).strokes;
  const std::string path = Write("text.dxf", WriteStrokesDxf(strokes));
  std::istringstream lines(
      RunProgram("/usr/bin/python3 " QUILLANE_SOURCE_DIR "/tests/output/dxf_entities.py " + path));
  std::string word, version;
  lines >> word >> version;
  ASSERT_EQ(word, "version") << lines.str();
  EXPECT_EQ(version, "AC1009");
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

// Replays G-code: the pen state from the configured lines, G0 only with the pen up, G1/G2/G3 only
// with it down; the pieces drawn come back as entities.
struct Replay {
  std::vector<Stroke> strokes;
  std::vector<std::string> faults;
};

double Word(const std::string& line, char letter, double fallback) {
  const std::size_t at = line.find(std::string(" ") + letter);
  return at == std::string::npos ? fallback : std::stod(line.substr(at + 2));
}

Replay ReplayGcode(const std::string& program, const GcodeOptions& options) {
  Replay replay;
  std::istringstream in(program);
  std::string line;
  bool down = false;
  bool continuing = false;
  Point at{0, 0};
  while (std::getline(in, line)) {
    if (line == options.penUp) {
      down = false;
      continuing = false;
      continue;
    }
    if (line == options.penDown) {
      down = true;
      continue;
    }
    const std::string code = line.substr(0, line.find(' '));
    if (code == "G0") {
      if (down) replay.faults.push_back("travel with the pen down: " + line);
      at = {Word(line, 'X', at.x), Word(line, 'Y', at.y)};
    } else if (code == "G1" || code == "G2" || code == "G3") {
      if (!down) replay.faults.push_back("drawing with the pen up: " + line);
      const Point to{Word(line, 'X', at.x), Word(line, 'Y', at.y)};
      Entity e =
          code == "G1"
              ? MakeLine(at, to)
              : MakeArc(code == "G2" ? EntityKind::kArcClockwise : EntityKind::kArcCounterClockwise,
                        at, to, {at.x + Word(line, 'I', 0), at.y + Word(line, 'J', 0)});
      if (!continuing) replay.strokes.push_back({});
      replay.strokes.back().pieces.push_back(e);
      continuing = true;
      at = to;
    }
  }
  if (down) replay.faults.push_back("the pen is left down");
  return replay;
}

TEST_F(TextOutputTest, GcodeReplaysIntoTheSameStrokesWithThePenNeverWrong) {
  const CharacterSet set = SmallFont();
  for (const GcodeOptions& options :
       {GcodeOptions{}, GcodeOptions{"M5", "M3 S1000", 2400, false}}) {
    PenOrderOptions order;
    const std::vector<Stroke> strokes = OrderStrokes(Paragraph(set), order);
    const Replay replay = ReplayGcode(WriteStrokesGcode(strokes, options), options);
    EXPECT_THAT(replay.faults, testing::IsEmpty());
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
