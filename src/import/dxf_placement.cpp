// Object coordinates, insert placement and geometry carried through affine maps.
#include "import/dxf_placement.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "geometry/arc_fitting.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "geometry/transforms.h"

namespace quillane {
namespace {

// Maps closer than this (relative to their size) to a turn and uniform scale are taken as one:
// values written with 15 digits never match exactly.
constexpr double kConformalSlack = 1e-12;
// The format's threshold for choosing the world axis the object x axis is built from.
constexpr double kArbitraryAxisLimit = 1.0 / 64.0;

Vector3 CrossProduct(Vector3 u, Vector3 v) {
  return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

Vector3 Normalized(Vector3 v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(length > 0.0) || !std::isfinite(length)) return {0.0, 0.0, 1.0};
  return {v.x / length, v.y / length, v.z / length};
}

ArcFitSettings ImportFitSettings() {
  ArcFitSettings settings;
  settings.arcFitTolerance = kImportArcFitTolerance * kArcFitSettingScale;
  settings.colinearTolerance = kImportColinearTolerance * kColinearSettingScale;
  return settings;
}

EntityKind Reversed(EntityKind kind) {
  if (kind == EntityKind::kArcClockwise) return EntityKind::kArcCounterClockwise;
  if (kind == EntityKind::kArcCounterClockwise) return EntityKind::kArcClockwise;
  return kind;
}

}  // namespace

DXFMap DXFMap::Then(const DXFMap& o) const {
  return {o.a * a + o.b * c, o.a * b + o.b * d,       o.c * a + o.d * c,
          o.c * b + o.d * d, o.a * e + o.b * f + o.e, o.c * e + o.d * f + o.f};
}

bool DXFMap::KeepsCircles() const {
  const double size = std::fabs(a) + std::fabs(b) + std::fabs(c) + std::fabs(d);
  const double slack = size * kConformalSlack;
  const bool turn = std::fabs(a - d) <= slack && std::fabs(b + c) <= slack;
  const bool mirror = std::fabs(a + d) <= slack && std::fabs(b - c) <= slack;
  return (turn || mirror) && Determinant() != 0.0;
}

DXFMap ObjectToDrawing(Vector3 extrusion, double elevation) {
  const Vector3 n = Normalized(extrusion);
  if (n.x == 0.0 && n.y == 0.0 && n.z > 0.0) return {};
  const Vector3 worldAxis =
      std::fabs(n.x) < kArbitraryAxisLimit && std::fabs(n.y) < kArbitraryAxisLimit
          ? Vector3{0.0, 1.0, 0.0}
          : Vector3{0.0, 0.0, 1.0};
  const Vector3 ax = Normalized(CrossProduct(worldAxis, n));
  const Vector3 ay = Normalized(CrossProduct(n, ax));
  return {ax.x, ay.x, ax.y, ay.y, elevation * n.x, elevation * n.y};
}

DXFMap InsertMap(const DXFInsertPlacement& p) {
  const double angle = p.rotationDegrees * kDegree;
  const double cs = std::cos(angle), sn = std::sin(angle);
  DXFMap local;
  local.a = cs * p.xScale;
  local.b = -sn * p.yScale;
  local.c = sn * p.xScale;
  local.d = cs * p.yScale;
  // The base point goes to the origin first; the cell offset turns with the insert.
  const Point base = {local.a * p.base.x + local.b * p.base.y,
                      local.c * p.base.x + local.d * p.base.y};
  local.e = p.at.x + cs * p.cell.x - sn * p.cell.y - base.x;
  local.f = p.at.y + sn * p.cell.x + cs * p.cell.y - base.y;
  return local.Then(ObjectToDrawing(p.extrusion, p.elevation));
}

bool AppendMapped(const Entity& entity, const DXFMap& map, EntityList& out) {
  if (!entity.IsArc() || map.KeepsCircles()) {
    Entity placed = entity;
    placed.start = map(entity.start);
    placed.end = map(entity.end);
    // A line's centre means nothing; left at the origin it compares and writes like any line's.
    placed.center = entity.IsArc() ? map(entity.center) : Point{};
    if (entity.IsArc() && map.Determinant() < 0.0) placed.kind = Reversed(entity.kind);
    out.push_back(placed);
    return true;
  }
  std::optional<EntityList> pieces =
      MapArcLinear(entity, map.a, map.b, map.c, map.d, ImportFitSettings());
  if (!pieces) return false;
  for (Entity& piece : *pieces) {
    piece.start = {piece.start.x + map.e, piece.start.y + map.f};
    piece.end = {piece.end.x + map.e, piece.end.y + map.f};
    if (piece.IsArc()) piece.center = {piece.center.x + map.e, piece.center.y + map.f};
    piece.selected = false;
    out.push_back(piece);
  }
  return true;
}

namespace {

// Greedy arcs and lines over a run of curve points: from each start, the longest stretch whose
// points all lie within the tolerance of the line or of the arc through its first, middle and
// last point, found by doubling and then halving the stretch, so that a curve of n points costs
// about n log n point tests. The stretches join exactly at curve points.
class CurveFitter {
 public:
  CurveFitter(const std::vector<Point>& points, double tolerance, EntityList& out)
      : p_(points), tolerance_(tolerance), out_(out) {}

  void Run() {
    const std::size_t last = p_.size() - 1;
    std::size_t i = 0;
    while (i < last) {
      std::size_t good = i + 1, step = 2;
      std::size_t bad = last + 1;
      // Doubling, then halving between the longest stretch that fitted and the shortest that did
      // not.
      while (good < last) {
        const std::size_t j = std::min(last, i + step);
        if (!Fits(i, j)) {
          bad = j;
          break;
        }
        good = j;
        step *= 2;
      }
      while (bad - good > 1) {
        const std::size_t j = good + (bad - good) / 2;
        (Fits(i, j) ? good : bad) = j;
      }
      Emit(i, good);
      i = good;
    }
  }

 private:
  struct Circle {
    Point center;
    double radius = 0.0;
  };

  bool LineFits(std::size_t i, std::size_t j) const {
    for (std::size_t k = i + 1; k < j; ++k)
      if (DistanceToSegment({p_[i], p_[j]}, p_[k]) > tolerance_) return false;
    return true;
  }

  // The circle through three points; none when they lie on a line (or nearly so).
  static std::optional<Circle> Through(Point a, Point b, Point c) {
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const double d = 2.0 * (bx * cy - by * cx);
    if (d == 0.0) return std::nullopt;
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const Point center{a.x + (cy * b2 - by * c2) / d, a.y + (bx * c2 - cx * b2) / d};
    const double radius = Distance(center, a);
    if (!std::isfinite(radius) || radius > kImportMaxArcRadius) return std::nullopt;
    return Circle{center, radius};
  }

  bool ArcFits(std::size_t i, std::size_t j) const {
    const std::size_t m = (i + j) / 2;
    const std::optional<Circle> circle = Through(p_[i], p_[m], p_[j]);
    if (!circle) return false;
    // Every point near the circle, and every step turning the same way: a stretch that doubles
    // back is no arc of it.
    const double turn = Cross(p_[i], p_[m], p_[j]);
    for (std::size_t k = i + 1; k < j; ++k) {
      if (std::fabs(Distance(circle->center, p_[k]) - circle->radius) > tolerance_) return false;
      if (Cross(p_[k - 1], p_[k], p_[k + 1]) * turn < 0.0) return false;
    }
    return true;
  }

  bool Fits(std::size_t i, std::size_t j) const { return LineFits(i, j) || ArcFits(i, j); }

  static double Cross(Point a, Point b, Point c) {
    return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
  }

  void Emit(std::size_t i, std::size_t j) {
    if (j == i + 1 || LineFits(i, j)) {
      out_.push_back(MakeLine(p_[i], p_[j]));
      return;
    }
    const std::size_t m = (i + j) / 2;
    const std::optional<Circle> circle = Through(p_[i], p_[m], p_[j]);
    out_.push_back(MakeArc(Cross(p_[i], p_[m], p_[j]) > 0.0 ? EntityKind::kArcCounterClockwise
                                                            : EntityKind::kArcClockwise,
                           p_[i], p_[j], circle->center));
  }

  const std::vector<Point>& p_;
  double tolerance_;
  EntityList& out_;
};

}  // namespace

void AppendFittedPolyline(const std::vector<Point>& points, EntityList& out) {
  if (points.size() < 2) return;
  // Points closer than the coincidence distance would make pieces too short to keep; they are
  // skipped, the last point always kept.
  std::vector<Point> kept = {points.front()};
  for (std::size_t i = 1; i + 1 < points.size(); ++i)
    if (!(Distance(kept.back(), points[i]) < kCoincidence)) kept.push_back(points[i]);
  while (kept.size() > 1 && Distance(kept.back(), points.back()) < kCoincidence) kept.pop_back();
  kept.push_back(points.back());
  if (kept.size() == 2 && kept[0] == kept[1]) return;
  CurveFitter(kept, kImportArcFitTolerance, out).Run();
}

}  // namespace quillane
