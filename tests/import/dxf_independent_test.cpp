// Drawings written by an independent DXF writer (Debian's python3-ezdxf) in an old (R12) and a
// new (R2018) version, with LF and with CR LF line ends, read back entity by entity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "import/dxf_reader.h"
#include "import/dxf_test_support.h"

namespace quillane {
namespace {

// The same common() entities go into an R12 and an R2018 drawing. Only the R2018 one also gets a
// lightweight polyline with bulge 1, a cubic spline through four control points and a full ellipse
// with half axes 4 and 2 about (5, 5). So every index checked past the first seven comes from
// those three.
constexpr const char* kScript = R"(
import sys, ezdxf
def common(doc):
    m = doc.modelspace()
    doc.layers.add("Outline")
    m.add_line((0, 0), (1, 1), dxfattribs={"layer": "Outline"})
    m.add_polyline2d([(0, 0, 0, 0, 0.5), (1, 0, 0, 0, 0), (1, 1, 0, 0, 0)], format="xyseb",
                     close=True)
    m.add_point((1, 2))
    block = doc.blocks.new("Bar")
    block.add_line((1, 0), (2, 0))
    m.add_blockref("Bar", (10, 10), dxfattribs={"rotation": 90, "xscale": 2, "yscale": 5})
    m.add_arc((3, 3), 2, 0, 90, dxfattribs={"layer": "Outline"})
    return m
old = ezdxf.new("R12")
common(old)
old.saveas(sys.argv[1] + "/r12.dxf")
new = ezdxf.new("R2018")
m = common(new)
m.add_lwpolyline([(0, 0, 0, 0, 1), (1, 0, 0, 0, 0)], format="xyseb")
m.add_open_spline([(0, 0), (1, 2), (3, 2), (4, 0)], degree=3)
m.add_ellipse((5, 5), (4, 0), 0.5, 0, 6.283185307179586)
new.saveas(sys.argv[1] + "/r2018.dxf")
)";

// Binary mode keeps every CR byte as written, which the CR LF copy built from this text depends
// on.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class IndependentWriterTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new dxf_test::TempFolder("dxf-ezdxf");
    const std::string script = folder_->Write("write.py", kScript);
    // The script appends "/r12.dxf" and "/r2018.dxf" to its one argument, so the drawings land
    // where folder_->File later looks for them.
    const std::string command = "/usr/bin/python3 " + script + " " + folder_->File("");
    // A nonzero status means the script or its library failed, and the drawings the tests read may
    // not exist.
    ASSERT_EQ(std::system(command.c_str()), 0) << "python3-ezdxf is part of the setup";
  }
  static void TearDownTestSuite() { delete folder_; }
  static dxf_test::TempFolder* folder_;
};
dxf_test::TempFolder* IndependentWriterTest::folder_ = nullptr;

// Both coordinates are checked within 1e-9, for values that pass through trigonometry and cannot
// be compared exactly.
void ExpectNear(Point a, Point b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
}

// Outline: the line and the arc; DEFAULT: the closed polyline, the point, the insert.
void ExpectCommon(const EntityList& e) {
  // An ASSERT in a void helper returns only from the helper; the calling test still runs on.
  ASSERT_GE(e.size(), 7u);
  EXPECT_EQ(e[0], MakeLine({0, 0}, {1, 1}));
  EXPECT_EQ(e[1].kind, EntityKind::kArcCounterClockwise);
  // The arc about (3, 3) of radius 2 from 0 to 90 degrees starts at (5, 3) and ends at (3, 5).
  ExpectNear(e[1].start, {5, 3});
  ExpectNear(e[1].end, {3, 5});
  EXPECT_EQ(e[2].kind, EntityKind::kArcCounterClockwise);  // bulge 0.5 from (0,0) to (1,0)
  EXPECT_EQ(e[2].start, (Point{0, 0}));
  EXPECT_EQ(e[2].end, (Point{1, 0}));
  EXPECT_NEAR(ArcSweep(e[2]), 4 * std::atan(0.5), 1e-9);
  EXPECT_EQ(e[3], MakeLine({1, 0}, {1, 1}));
  EXPECT_EQ(e[4], MakeLine({1, 1}, {0, 0}));
  EXPECT_EQ(e[5], MakeLine({1, 2}, {1.001, 2}));
  // The block's line (1, 0)-(2, 0) scaled by 2 in x is (2, 0)-(4, 0); the y scale of 5 changes
  // nothing at y = 0. Turned 90 degrees it is (0, 2)-(0, 4), and moved to (10, 10) it is (10,
  // 12)-(10, 14).
  ExpectNear(e[6].start, {10, 12});
  ExpectNear(e[6].end, {10, 14});
}

TEST_F(IndependentWriterTest, OldDrawing) {
  const DXFReadResult result = ReadDXFFile(folder_->File("r12.dxf"));
  ASSERT_EQ(result.status, DXFReadStatus::kOk);
  ASSERT_EQ(result.entities.size(), 7u);
  ExpectCommon(result.entities);
  ASSERT_EQ(result.layers.size(), 2u);
  EXPECT_EQ(result.layers[0].name, "OUTLINE");
  EXPECT_EQ(result.layers[1].name, "DEFAULT");
  EXPECT_EQ(result.badNumbers, 0u);
}

TEST_F(IndependentWriterTest, NewDrawingWithLfAndCrLf) {
  const std::string lf = ReadAll(folder_->File("r2018.dxf"));
  std::string crlf;
  // Each LF becomes CR LF, so the copy differs from the written file only in its line ends.
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string crlfPath = folder_->Write("r2018-crlf.dxf", crlf);
  const DXFReadResult result = ReadDXFFile(folder_->File("r2018.dxf"));
  ASSERT_EQ(result.status, DXFReadStatus::kOk);
  // The common seven, a half circle, the cubic spline as a few arcs, 120 ellipse lines.
  ASSERT_GE(result.entities.size(), 7u + 1 + 1 + 120);
  // What is left after the seven common pieces, the half circle and the 120 ellipse lines is the
  // spline's share, at least 1 by the assertion above; for example, 131 entities leave 3 spline
  // pieces.
  const std::size_t spline = result.entities.size() - (7 + 1 + 120);
  EXPECT_LE(spline, 6u);
  ExpectCommon(result.entities);
  const Entity& half = result.entities[7];
  EXPECT_EQ(half.kind, EntityKind::kArcCounterClockwise);
  // Bulge 1 from (0, 0) to (1, 0) is a half circle whose center is the chord's midpoint.
  ExpectNear(half.center, {0.5, 0});
  EXPECT_EQ(result.entities[8].start, (Point{0, 0}));
  EXPECT_EQ(result.entities[7 + spline].end, (Point{4, 0}));
  // The ellipse about (5, 5) with major axis (4, 0) starts at parameter 0, at (9, 5).
  ExpectNear(result.entities[8 + spline].start, {9, 5});
  EXPECT_EQ(result.badNumbers, 0u);
  // The CR LF copy must give the same entities, in the same order, as the LF file.
  EXPECT_EQ(ReadDXFFile(crlfPath).entities, result.entities);
}

}  // namespace
}  // namespace quillane
