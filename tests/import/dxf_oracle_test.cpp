// Our import against an independent DXF library's own geometry (Debian's python3-ezdxf): each
// drawing is written by it, flattened by it (splines by its own evaluator over their defined range,
// inserts through its own block matrices composed level by level), and the two must agree within
// the point tolerance both ways: every point of ours near its curves, every point of its curves
// near ours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "import/dxf_reader.h"
#include "import/dxf_test_support.h"

namespace quillane {
namespace {

// For each case the script writes name.dxf, reads it back with the library and writes name.txt,
// one row per flattened curve as x y pairs. Splines take 2001 evenly spaced parameters between
// knots k[p] and k[n]. Other listed types use the library's own path flattening, and any type
// outside the list adds no row. References recurse with each cell's matrix composed with the
// enclosing one, and a multi-cell insert is expanded cell by cell. The nested_i cases keep only
// the i-th entity of OUTER, so a failure points at one of its three.
constexpr const char* kScript = R"PY(
import sys, math, ezdxf
from ezdxf import path
from ezdxf.math import closed_uniform_bspline
out = sys.argv[1]

def spline_points(e):
    bs = e.construction_tool()
    k = bs.knots(); p = bs.degree; n = bs.count
    lo, hi = k[p], k[n]
    return [bs.point(lo + (hi - lo) * i / 2000) for i in range(2001)]

# Inserts through the library's own matrices, every level's composed, and its own paths of the
# entities carried through them: exact for any nesting, sheared ones included.
def flatten(entities, m, doc, lines):
    for e in entities:
        t = e.dxftype()
        if t == "INSERT":
            for cell in (e.multi_insert() if e.mcount > 1 else [e]):
                block = doc.blocks.get(cell.dxf.name)
                inner = cell.matrix44() if m is None else cell.matrix44() * m
                flatten(block, inner, doc, lines)
            continue
        if t == "SPLINE":
            pts = spline_points(e)
        elif t in ("LINE", "ARC", "CIRCLE", "ELLIPSE", "LWPOLYLINE", "POLYLINE"):
            pts = list(path.make_path(e).flattening(0.0002, segments=16))
        else:
            continue
        if m is not None:
            pts = list(m.transform_vertices(pts))
        lines.append(" ".join("%.12g %.12g" % (v.x, v.y) for v in pts))

def oracle(doc, name):
    lines = []
    flatten(doc.modelspace(), None, doc, lines)
    with open(out + "/" + name + ".txt", "w") as f:
        f.write("\n".join(lines) + "\n")

def case(name, build, version="R2000"):
    doc = ezdxf.new(version)
    build(doc, doc.modelspace())
    doc.saveas(out + "/" + name + ".dxf")
    oracle(ezdxf.readfile(out + "/" + name + ".dxf"), name)

CTRL = [(0, 0), (3, 8), (7, -4), (11, 6), (15, 0), (18, 5)]
case("spline_degree3", lambda d, m: m.add_open_spline(CTRL, degree=3))
case("spline_degree2", lambda d, m: m.add_open_spline(CTRL, degree=2))
case("spline_rational_quarter", lambda d, m: m.add_rational_spline(
    [(10, 0), (10, 10), (0, 10)], [1, math.sqrt(0.5), 1], degree=2))
case("spline_rational_cubic", lambda d, m: m.add_rational_spline(CTRL, [1, 3, 0.5, 2, 1, 1], degree=3))
def periodic(d, m):
    s = m.add_spline()
    s.apply_construction_tool(closed_uniform_bspline([(0, 0), (10, 0), (12, 9), (4, 14), (-3, 6)], order=4))
    s.closed = True
case("spline_periodic", periodic)
def knotted(d, m):
    m.add_open_spline(CTRL, degree=3, knots=[0, 0, 0, 0, 0.2, 0.7, 1, 1, 1, 1])
case("spline_stored_knots", knotted)
case("spline_fit_only", lambda d, m: m.add_spline([(0, 0), (4, 5), (9, 3), (13, 8), (17, 1), (20, 4)]))
# Curves as drawn through a few clicks: a gentle wave with points 10 units apart, and a stroke
# of a letter about 20 units tall.
case("spline_drawn_curve", lambda d, m: m.add_spline(
    [(10 * i, 10 * math.sin(i / 1.5)) for i in range(12)]))
case("spline_drawn_stroke", lambda d, m: m.add_spline(
    [(1.5 * i, 3 * math.sin(i / 1.5)) for i in range(12)]))
def fit_tangents(d, m):
    s = m.add_spline([(0, 0), (5, 6), (10, 2), (15, 7)])
    s.dxf.start_tangent = (1, 1, 0)
    s.dxf.end_tangent = (1, -2, 0)
case("spline_fit_tangents", fit_tangents)
def fit_and_control(d, m):
    s = m.add_open_spline(CTRL, degree=3)
    s.fit_points = [(0, 0), (5, 9), (18, 5)]
case("spline_fit_and_control", fit_and_control)

MIRROR = {"extrusion": (0, 0, -1)}
TILT = {"extrusion": (0.3, -0.4, 0.866)}
def extruded(attribs):
    def build(d, m):
        m.add_circle((5, 3), 4, dxfattribs=attribs)
        m.add_arc((2, 7), 3, 20, 200, dxfattribs=attribs)
        m.add_lwpolyline([(0, 0, 0.4), (6, 1, -1.5), (9, 6, 0), (3, 8, 0.7)], format="xyb",
                         close=True, dxfattribs=dict(attribs, elevation=2))
        m.add_polyline2d([(1, 1, 0, 0, 0.5), (7, 2, 0, 0, 0), (4, 9, 0, 0, -0.3)], format="xyseb",
                         close=True, dxfattribs=attribs)
        # The major axis at right angles to the tilted extrusion, as the format wants it.
        m.add_ellipse((10, 10), (4, 3, 0), 0.4, 0.3, 4.0, dxfattribs=attribs)
    return build
case("extrusion_mirrored", extruded(MIRROR))
case("extrusion_tilted", extruded(TILT))
case("extrusion_mirrored_r12", lambda d, m: [
    m.add_circle((5, 3), 4, dxfattribs=MIRROR),
    m.add_polyline2d([(1, 1, 0, 0, 0.5), (7, 2, 0, 0, 0), (4, 9, 0, 0, -0.3)], format="xyseb",
                     close=True, dxfattribs=MIRROR)], version="R12")

def part(d, base=(0, 0)):
    b = d.blocks.new("PART", base_point=base)
    b.add_line((0, 0), (4, 1))
    b.add_arc((2, 2), 1.5, 30, 250)
    b.add_circle((5, 5), 1)
    b.add_lwpolyline([(0, 3, 0.5), (3, 4, 0)], format="xyb")
    return b
def inserts(scale, rotation=0, base=(0, 0), extra=None):
    def build(d, m):
        part(d, base)
        attribs = {"xscale": scale[0], "yscale": scale[1], "rotation": rotation}
        attribs.update(extra or {})
        m.add_blockref("PART", (10, 20), dxfattribs=attribs)
    return build
case("insert_base_point", inserts((1, 1), 0, (3, 2)))
case("insert_x2_y_half", inserts((2, 0.5)))
case("insert_mirrored", inserts((-1, 1)))
case("insert_turned_nonuniform", inserts((1.5, -0.7), 35, (1, 1)))
case("insert_extruded", inserts((1, 2), 10, (0, 0), MIRROR))
def minsert(d, m):
    part(d, (1, 0))
    m.add_blockref("PART", (0, 0), dxfattribs={"rotation": 30, "xscale": 0.5, "yscale": 0.5,
        "column_count": 3, "row_count": 2, "column_spacing": 9, "row_spacing": 8})
case("minsert", minsert)
def nested(d, m):
    part(d, (1, 1))
    outer = d.blocks.new("OUTER", base_point=(2, 0))
    outer.add_blockref("PART", (0, 0), dxfattribs={"xscale": 2, "yscale": 1, "rotation": 15})
    outer.add_blockref("PART", (10, 0), dxfattribs={"xscale": -1, "yscale": 1})
    outer.add_open_spline([(0, 0), (2, 3), (5, 1), (7, 4)])
    m.add_blockref("OUTER", (0, 0), dxfattribs={"xscale": 1, "yscale": 3, "rotation": 60})
case("insert_nested", nested)
for i in range(3):
    def one(d, m, i=i):
        nested(d, m)
        o = d.blocks.get("OUTER")
        for k, e in enumerate(list(o)):
            if k != i: o.delete_entity(e)
    case("nested_%d" % i, one)
)PY";

// One row of the oracle file: the points of one flattened curve, in order.
struct Polyline {
  std::vector<Point> points;
};

// Each text row is one polyline. Numbers are taken two at a time until extraction fails, so a lone
// trailing number is dropped, and a row that yields no point adds no polyline.
std::vector<Polyline> ReadOracle(const std::string& path) {
  std::vector<Polyline> lines;
  std::ifstream in(path);
  std::string row;
  while (std::getline(in, row)) {
    std::istringstream values(row);
    Polyline line;
    double x = 0.0, y = 0.0;
    while (values >> x >> y) line.points.push_back({x, y});
    if (!line.points.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

// The oracle's segments in a grid of cells, so that a point's nearest segment is looked for among
// the few cells around it; a point with nothing near falls back to every segment.
class OracleIndex {
 public:
  // A one-point polyline becomes a zero-length segment so its point can still be found. Every
  // segment is listed in each cell its bounding box touches; for example, (0, 0)-(1.2, 0.3) covers
  // cells x 0 to 2 at y 0, three entries.
  explicit OracleIndex(const std::vector<Polyline>& oracle) {
    for (const Polyline& line : oracle) {
      const std::vector<Point>& v = line.points;
      if (v.size() == 1) segments_.push_back({v[0], v[0]});
      for (std::size_t i = 1; i < v.size(); ++i) segments_.push_back({v[i - 1], v[i]});
    }
    for (std::size_t s = 0; s < segments_.size(); ++s) {
      const Segment& g = segments_[s];
      for (long x = Cell(std::min(g.start.x, g.end.x)); x <= Cell(std::max(g.start.x, g.end.x));
           ++x)
        for (long y = Cell(std::min(g.start.y, g.end.y)); y <= Cell(std::max(g.start.y, g.end.y));
             ++y)
          cells_[Key(x, y)].push_back(s);
    }
  }

  // Only the 3 by 3 cells around p are searched first. A result no larger than one cell width is
  // final, and anything farther falls back to a scan of all segments. Either way the answer equals
  // the brute-force minimum.
  double Distance(Point p) const {
    double best = INFINITY;
    const long cx = Cell(p.x), cy = Cell(p.y);
    for (long x = cx - 1; x <= cx + 1; ++x)
      for (long y = cy - 1; y <= cy + 1; ++y)
        if (const auto found = cells_.find(Key(x, y)); found != cells_.end())
          for (std::size_t s : found->second)
            best = std::min(best, DistanceToSegment(segments_[s], p));
    // Anything within a cell of p lies in those nine cells.
    if (best <= kCell) return best;
    // Nothing lies within 0.5 of p, so every segment is measured; this happens only for points
    // already farther than a cell from the oracle.
    for (const Segment& g : segments_) best = std::min(best, DistanceToSegment(g, p));
    return best;
  }

 private:
  // Cell width, and also the radius within which the nine-cell search is exact: a segment point
  // within 0.5 of p always lies in p's cell or a neighbor.
  static constexpr double kCell = 0.5;
  // Uses floor rather than truncation, so -0.2 goes to cell -1 and 0.2 to cell 0, instead of both
  // going to 0.
  static long Cell(double v) { return static_cast<long>(std::floor(v / kCell)); }
  static long long Key(long x, long y) {
    // x fills the high 32 bits and y the low 32. The mask keeps a negative y's sign bits out of
    // x's half.
    return (static_cast<long long>(x) << 32) ^ (y & 0xffffffff);
  }

  std::vector<Segment> segments_;
  std::unordered_map<long long, std::vector<std::size_t>> cells_;
};

// Brute force over every entity of ours, with no index.
double DistanceToOurs(const EntityList& ours, Point p) {
  double best = INFINITY;
  for (const Entity& e : ours)
    best = std::min(best, e.IsArc() ? DistanceToArc(e, p) : DistanceToSegment({e.start, e.end}, p));
  return best;
}

// Points along an entity no farther apart than `step`.
std::vector<Point> Samples(const Entity& e, double step) {
  std::vector<Point> points;
  if (!e.IsArc()) {
    const int n = 1 + static_cast<int>(Distance(e.start, e.end) / step);
    for (int i = 0; i <= n; ++i)
      points.push_back(
          {e.start.x + (e.end.x - e.start.x) * i / n, e.start.y + (e.end.y - e.start.y) * i / n});
    return points;
  }
  const double r = Distance(e.center, e.start);
  // Made negative for clockwise arcs, so the angle steps from start toward end in the arc's own
  // direction.
  const double sweep = ArcSweep(e) * (e.kind == EntityKind::kArcClockwise ? -1.0 : 1.0);
  const double from = PointAngle(e.center, e.start);
  const int n = 1 + static_cast<int>(std::fabs(sweep) * r / step);
  for (int i = 0; i <= n; ++i) points.push_back(PolarPoint(e.center, r, from + sweep * i / n));
  return points;
}

// The two directed distances are kept apart, so a failure shows whether we drew something extra or
// left part of the library's curve out.
struct Gap {
  double oursToOracle = 0.0;
  double oracleToOurs = 0.0;
};

// Our side is sampled every 0.05 and checked against the indexed oracle. The oracle side uses its
// own points, already dense from the flattening and the 2001 spline samples.
Gap Hausdorff(const EntityList& ours, const std::vector<Polyline>& oracle) {
  Gap gap;
  const OracleIndex index(oracle);
  for (const Entity& e : ours)
    for (Point p : Samples(e, 0.05))
      gap.oursToOracle = std::max(gap.oursToOracle, index.Distance(p));
  for (const Polyline& line : oracle)
    for (Point p : line.points)
      gap.oracleToOurs = std::max(gap.oracleToOurs, DistanceToOurs(ours, p));
  return gap;
}

class OracleTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new dxf_test::TempFolder("dxf-oracle");
    const std::string script = folder_->Write("write.py", kScript);
    const std::string command = "/usr/bin/python3 " + script + " " + folder_->File("");
    ASSERT_EQ(std::system(command.c_str()), 0) << "python3-ezdxf is part of the setup";
  }
  static void TearDownTestSuite() { delete folder_; }

  // Our import of the case and its distance to the library's curves.
  static Gap Compare(const std::string& name, EntityList* ours = nullptr) {
    // EXPECT rather than ASSERT, so each case reports under its name and the caller's loop goes on
    // to the next one.
    const DXFReadResult result = ReadDXFFile(folder_->File(name + ".dxf"));
    EXPECT_EQ(result.status, DXFReadStatus::kOk) << name;
    // Any warning on these drawings fails the case.
    EXPECT_TRUE(result.warnings.empty()) << name;
    const std::vector<Polyline> oracle = ReadOracle(folder_->File(name + ".txt"));
    EXPECT_FALSE(oracle.empty()) << name;
    EXPECT_FALSE(result.entities.empty()) << name;
    // Only callers that also need the pieces, such as the piece count check, pass a list.
    if (ours) *ours = result.entities;
    return Hausdorff(result.entities, oracle);
  }
  static dxf_test::TempFolder* folder_;
};
dxf_test::TempFolder* OracleTest::folder_ = nullptr;

TEST_F(OracleTest, EveryCaseMatchesBothWays) {
  const char* cases[] = {
      "spline_degree3",
      "spline_degree2",
      "spline_rational_quarter",
      "spline_rational_cubic",
      "spline_periodic",
      "spline_stored_knots",
      "spline_fit_only",
      "spline_drawn_curve",
      "spline_drawn_stroke",
      "spline_fit_tangents",
      "spline_fit_and_control",
      "extrusion_mirrored",
      "extrusion_tilted",
      "extrusion_mirrored_r12",
      "insert_base_point",
      "insert_x2_y_half",
      "insert_mirrored",
      "insert_turned_nonuniform",
      "insert_extruded",
      "minsert",
      "insert_nested",
      "nested_0",
      "nested_1",
      "nested_2",
  };
  for (const char* name : cases) {
    const Gap gap = Compare(name);
    // Both directions must stay under kPointTolerance: ours lying on the library's curves, and its
    // curves covered by ours.
    EXPECT_LT(gap.oursToOracle, kPointTolerance) << name;
    EXPECT_LT(gap.oracleToOurs, kPointTolerance) << name;
  }
}

// Curves come in as a few arcs, not as hundreds of chords or five lines per control point.
TEST_F(OracleTest, SplinesComeInAsFewArcs) {
  // most is the largest piece count allowed for the case's spline.
  struct Case {
    const char* name;
    std::size_t most;
  };
  // Five lines per control point was the old flattening, far off these curves; the chords alone
  // within the chord tolerance would be some 200 here.
  const Case cases[] = {
      {"spline_rational_quarter", 1},  // 3 control points: one arc is the exact curve
      {"spline_periodic", 3 * 5},      // 5 points, 8 with the wrap
      {"spline_fit_only", 4 * 8},      // 6 sharp turns' fit points make 8 control points
      {"spline_drawn_curve", 21},      // 12 fit points make 14 control points; 20 pieces
      {"spline_drawn_stroke", 14},     // the same at a letter's size: a piece per control point
  };
  for (const Case& c : cases) {
    EntityList ours;
    Compare(c.name, &ours);
    EXPECT_LE(ours.size(), c.most) << c.name;
    std::size_t arcs = 0;
    for (const Entity& e : ours) arcs += e.IsArc() ? 1 : 0;
    // At least half the pieces must be arcs; for example, 14 pieces need 7 arcs.
    EXPECT_GE(arcs * 2, ours.size()) << c.name << ": mostly arcs";
  }
}

}  // namespace
}  // namespace quillane
