// Object coordinates, insert placement and geometry carried through affine maps.
#include "import/dxf_placement.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "geometry/arc_fitting.h"
#include "geometry/arcs.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "geometry/transforms.h"
#include "import/dxf_shapes.h"
#include "processing/nurbs.h"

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

// The arc's image as a rational quadratic curve, one span a quarter turn at most: an affine map
// carries such a curve by its control points alone, so a stretched arc is fitted against its
// exact image rather than against chords of it.
NurbsCurve MappedArcCurve(const Entity& arc, double radius, const DXFMap& map) {
  const double sweep = arc.kind == EntityKind::kArcClockwise ? -ArcSweep(arc) : ArcSweep(arc);
  const int spans = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / kRightAngle)));
  const double step = sweep / spans;
  const double weight = std::cos(step / 2.0);
  const double from = PointAngle(arc.center, arc.start);
  const auto at = [&](double angle, double r) {
    return map(Point{arc.center.x + r * std::cos(angle), arc.center.y + r * std::sin(angle)});
  };
  NurbsCurve curve;
  curve.degree = 2;
  curve.points = {map(arc.start)};
  curve.weights = {1.0};
  curve.knots = {0.0, 0.0, 0.0};
  for (int span = 0; span < spans; ++span) {
    curve.points.push_back(at(from + (span + 0.5) * step, radius / weight));
    curve.weights.push_back(weight);
    curve.points.push_back(span + 1 == spans ? map(arc.end) : at(from + (span + 1) * step, radius));
    curve.weights.push_back(1.0);
    const double knot = span + 1;
    curve.knots.insert(curve.knots.end(), span + 1 == spans ? 3 : 2, knot);
  }
  return curve;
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
  const double radius = Distance(entity.center, entity.start);
  const double determinant = map.Determinant();
  if (!std::isfinite(determinant) || determinant == 0.0) return false;
  if (radius > 0.0 && std::isfinite(radius)) {
    const std::size_t before = out.size();
    AppendCurve(MappedArcCurve(entity, radius, map), out);
    for (std::size_t k = before; k < out.size(); ++k) out[k].selected = false;
    return out.size() > before;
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

}  // namespace quillane
