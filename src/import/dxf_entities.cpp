// The groups of one DXF entity and the lines and arcs it makes.
#include "import/dxf_entities.h"

#include <algorithm>
#include <cmath>

#include "import/dxf_lines.h"

namespace quillane {
namespace {

struct KindName {
  std::string_view name;
  DXFKind kind;
};
constexpr KindName kKindNames[] = {
    {"LINE", DXFKind::kLine},         {"POINT", DXFKind::kPoint},
    {"CIRCLE", DXFKind::kCircle},     {"ARC", DXFKind::kArc},
    {"ELLIPSE", DXFKind::kEllipse},   {"LWPOLYLINE", DXFKind::kLwPolyline},
    {"POLYLINE", DXFKind::kPolyline}, {"VERTEX", DXFKind::kVertex},
    {"SEQEND", DXFKind::kSeqEnd},     {"SPLINE", DXFKind::kSpline},
    {"BLOCK", DXFKind::kBlock},       {"ENDBLK", DXFKind::kEndBlock},
    {"INSERT", DXFKind::kInsert},
};

// A POINT becomes a line this long, so that it can be seen and picked.
constexpr double kPointMarkLength = 0.001;
constexpr long long kClosedFlag = 1;
// POLYLINE flags whose vertices are world points, not points of the polyline's own plane.
constexpr long long kWorldVertexFlags = 8 | 16 | 64;

// Codes 210, 220 and 230 set the x, y and z of the extrusion; any other code leaves it as it is,
// so an extrusion group that is missing keeps the zero from Reset.
void TakeExtrusion(Vector3& extrusion, int code, double value) {
  if (code == 210) extrusion.x = value;
  if (code == 220) extrusion.y = value;
  if (code == 230) extrusion.z = value;
}

// Each 40 or 41 appends one knot or weight in file order. Each 10 starts a new control point and
// each 11 a new fit point, and the 20 or 21 after it fills in its y. A 20 or 21 that comes before
// any point is dropped.
void TakeSplineGroup(DXFSpline& s, int code, std::string_view value, DXFNumbers& number) {
  switch (code) {
    case 70:
      s.flags = number.Whole(value);
      break;
    case 71:
      // The clamp keeps the int conversion in range: a degree of "1e9" reads through Whole as
      // 1000000000 and is stored as 100.
      s.degree = static_cast<int>(std::clamp<long long>(number.Whole(value), -1, 100));
      break;
    case 40:
      s.knots.push_back(number(value));
      break;
    case 41:
      s.weights.push_back(number(value));
      break;
    case 10:
      s.controls.push_back({number(value), 0.0});
      break;
    case 20:
      if (!s.controls.empty()) s.controls.back().y = number(value);
      break;
    case 11:
      s.fits.push_back({number(value), 0.0});
      break;
    case 21:
      if (!s.fits.empty()) s.fits.back().y = number(value);
      break;
    case 12:
      s.startTangent.x = number(value);
      s.hasStartTangent = true;
      break;
    case 22:
      s.startTangent.y = number(value);
      break;
    case 13:
      s.endTangent.x = number(value);
      s.hasEndTangent = true;
      break;
    case 23:
      s.endTangent.y = number(value);
      break;
    default:
      break;
  }
}

// `named` is set when group 2 is read, whatever its text. The name is upper-cased and trimmed so
// that it matches block names whatever their case. Columns and rows go through Whole, so a damaged
// count is clamped rather than overflowing.
void TakeInsertGroup(DXFInsert& insert, bool& named, int code, std::string_view value,
                     DXFNumbers& number) {
  switch (code) {
    case 2:
      insert.block = DXFUpperTrimmed(value);
      named = true;
      break;
    case 10:
      insert.at.x = number(value);
      break;
    case 20:
      insert.at.y = number(value);
      break;
    case 30:
      insert.elevation = number(value);
      break;
    case 41:
      insert.xScale = number(value);
      break;
    case 42:
      insert.yScale = number(value);
      break;
    case 50:
      insert.rotation = number(value);
      break;
    case 70:
      insert.columns = number.Whole(value);
      break;
    case 71:
      insert.rows = number.Whole(value);
      break;
    case 44:
      insert.columnSpacing = number(value);
      break;
    case 45:
      insert.rowSpacing = number(value);
      break;
    case 210:
    case 220:
    case 230:
      TakeExtrusion(insert.extrusion, code, number(value));
      break;
    default:
      break;
  }
}

// Vertices joined by bulge segments in their own plane, carried into the drawing's; repeated
// vertices make nothing (a segment of no length, or a circle of radius 0).
void AppendBulgedPath(const std::vector<Point>& vertices, const std::vector<double>& bulges,
                      bool closed, const DXFMap& map, EntityList& out) {
  // With no vertices there is nothing to join. One vertex makes nothing either: the loop does not
  // run, and when the path is closed its last vertex equals its first.
  if (vertices.empty()) return;
  // The bulge at i - 1 belongs to the segment leaving vertex i - 1. Consecutive equal vertices are
  // skipped, so no zero-length segment is drawn.
  for (std::size_t i = 1; i < vertices.size(); ++i)
    if (vertices[i] != vertices[i - 1])
      AppendMapped(BulgeSegment(vertices[i - 1], vertices[i], bulges[i - 1]), map, out);
  // The closing segment takes the last vertex's bulge. It is left out when the path already ends
  // where it starts.
  if (closed && vertices.back() != vertices.front())
    AppendMapped(BulgeSegment(vertices.back(), vertices.front(), bulges.back()), map, out);
}

}  // namespace

// The name is upper-cased into a 16-byte stack buffer, so the lookup needs no allocation. Only
// ASCII letters are changed.
DXFKind DXFKindOf(std::string_view value) {
  value = TrimDXF(value);
  char upper[16] = {};
  // A trimmed name longer than the buffer cannot be a listed kind. A name of exactly 16 characters
  // still fits.
  if (value.size() > sizeof upper) return DXFKind::kOther;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  const std::string_view name(upper, value.size());
  // The first letters tell most names apart without a call to compare the rest.
  for (const KindName& k : kKindNames)
    if (name.size() == k.name.size() && name[0] == k.name[0] && name == k.name) return k.kind;
  return DXFKind::kOther;
}

std::string DXFUpperTrimmed(std::string_view value) {
  value = TrimDXF(value);
  std::string text(value);
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

void DXFPending::Reset(DXFKind next) {
  // Field by field: the lists and the name keep their memory, so a drawing of many polylines,
  // splines or inserts does not allocate for each, and a plain LINE costs a few stores.
  kind = next;
  p10 = p11 = Point{};
  z10 = elevation = g40 = g41 = g42 = g50 = g51 = 0.0;
  flags = 0;
  extrusion = Vector3{};
  vertices.clear();
  bulges.clear();
  // A spline with no group 71 is taken as cubic.
  spline.degree = 3;
  spline.flags = 0;
  spline.knots.clear();
  spline.weights.clear();
  spline.controls.clear();
  spline.fits.clear();
  spline.hasStartTangent = spline.hasEndTangent = false;
  spline.startTangent = spline.endTangent = Point{};
  named = false;
  insert.block.clear();
  insert.at = Point{};
  insert.elevation = insert.rotation = insert.columnSpacing = insert.rowSpacing = 0.0;
  // An insert with no scale or count groups places its block once, at full size, unturned.
  insert.xScale = insert.yScale = 1.0;
  insert.columns = insert.rows = 1;
  insert.extrusion = Vector3{};
}

// A value that does not parse is counted in `bad` and gives ParseDXFNumber's 0.0, so a damaged
// coordinate reads as zero.
double DXFNumbers::operator()(std::string_view value) {
  bool ok = false;
  const double number = ParseDXFNumber(value, ok);
  if (!ok) ++bad;
  return number;
}

// The value is clamped before the cast so that the cast cannot overflow. "1e300" becomes 1e15, and
// "2.9" becomes 2, since the cast truncates toward zero.
long long DXFNumbers::Whole(std::string_view value) {
  return static_cast<long long>(std::clamp((*this)(value), -1e15, 1e15));
}

// Groups go to the pending entity by its kind. A POLYLINE's own header groups go into `polyline`
// instead, while its VERTEX records fill p10, g42 and flags like any point entity. Codes a kind
// does not use are ignored.
void TakeGroup(DXFPending& p, DXFPolyline& polyline, int code, std::string_view value,
               DXFNumbers& number) {
  switch (p.kind) {
    case DXFKind::kLine:
    case DXFKind::kPoint:
    case DXFKind::kCircle:
    case DXFKind::kArc:
    case DXFKind::kEllipse:
    case DXFKind::kVertex:
      switch (code) {
        case 10:
          p.p10.x = number(value);
          break;
        case 20:
          p.p10.y = number(value);
          break;
        case 30:
          p.z10 = number(value);
          break;
        case 11:
          p.p11.x = number(value);
          break;
        case 21:
          p.p11.y = number(value);
          break;
        case 31:
          p.elevation = number(value);
          break;  // the major axis's z
        case 40:
          p.g40 = number(value);
          break;
        case 41:
          p.g41 = number(value);
          break;
        case 42:
          p.g42 = number(value);
          break;
        case 50:
          p.g50 = number(value);
          break;
        case 51:
          p.g51 = number(value);
          break;
        case 70:
          p.flags = number.Whole(value);
          break;
        case 210:
        case 220:
        case 230:
          TakeExtrusion(p.extrusion, code, number(value));
          break;
        default:
          break;
      }
      break;
    case DXFKind::kLwPolyline:
      switch (code) {
        case 10:
          // Each 10 pushes a vertex together with a zero bulge, so `bulges` stays as long as
          // `vertices`. A later 42 then overwrites the bulge of the segment leaving that vertex.
          p.vertices.push_back({number(value), 0.0});
          p.bulges.push_back(0.0);
          break;
        case 20:
          if (!p.vertices.empty()) p.vertices.back().y = number(value);
          break;
        case 42:
          if (!p.bulges.empty()) p.bulges.back() = number(value);
          break;
        case 38:
          p.elevation = number(value);
          break;
        case 70:
          p.flags = number.Whole(value);
          break;
        case 210:
        case 220:
        case 230:
          TakeExtrusion(p.extrusion, code, number(value));
          break;
        default:
          break;
      }
      break;
    case DXFKind::kPolyline:
      // The header keeps only its flags, its elevation (group 30) and its extrusion. The vertices
      // arrive with the VERTEX entities.
      if (code == 70) polyline.flags = number.Whole(value);
      if (code == 30) polyline.elevation = number(value);
      if (code == 210 || code == 220 || code == 230)
        TakeExtrusion(polyline.extrusion, code, number(value));
      break;
    case DXFKind::kSpline:
      TakeSplineGroup(p.spline, code, value, number);
      break;
    case DXFKind::kInsert:
      TakeInsertGroup(p.insert, p.named, code, value, number);
      break;
    default:
      break;
  }
}

// A LINE of zero length is dropped. A POINT becomes a short line along +x in the coordinates it
// was read in, with no extrusion applied.
void ConvertEntity(const DXFPending& p, EntityList& out) {
  switch (p.kind) {
    case DXFKind::kLine:
      if (p.p10 != p.p11) out.push_back(MakeLine(p.p10, p.p11));
      break;
    case DXFKind::kPoint:
      out.push_back(MakeLine(p.p10, {p.p10.x + kPointMarkLength, p.p10.y}));
      break;
    case DXFKind::kCircle: {
      // A circle is a counterclockwise arc that starts and ends at the same point, one radius
      // along +x from the centre, and is then carried through the extrusion's map at height z10.
      const Point start{p.p10.x + p.g40, p.p10.y};
      AppendMapped(MakeArc(EntityKind::kArcCounterClockwise, start, start, p.p10),
                   ObjectToDrawing(p.extrusion, p.z10), out);
      break;
    }
    case DXFKind::kArc:
      // The centre, radius (40) and start and end angles (50, 51) go to DXFArc before the map is
      // applied.
      AppendMapped(DXFArc(p.p10, p.g40, p.g50, p.g51), ObjectToDrawing(p.extrusion, p.z10), out);
      break;
    case DXFKind::kEllipse: {
      // The centre and the major axis are world values; the minor axis lies at right angles to
      // both it and the extrusion, `ratio` times as long, and all three are seen from above.
      const Vector3 n = {p.extrusion.x, p.extrusion.y, p.extrusion.z};
      // A zero or non-finite extrusion length gives a zero `u`, and so a zero minor axis.
      const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
      const Vector3 u = length > 0.0 && std::isfinite(length)
                            ? Vector3{n.x / length, n.y / length, n.z / length}
                            : Vector3{};
      const Vector3 major = {p.p11.x, p.p11.y, p.elevation};
      // This is the x and y of ratio times (u × major). For example, with extrusion (0, 0, 1),
      // major axis (2, 0, 0) and ratio 0.5, minor = (0.5·(0·0 − 1·0), 0.5·(1·2 − 0·0)) = (0, 1).
      const Point minor = {p.g40 * (u.y * major.z - u.z * major.y),
                           p.g40 * (u.z * major.x - u.x * major.z)};
      // Groups 41 and 42 are passed on as the ellipse's start and end parameters.
      AppendEllipseLines(p.p10, p.p11, minor, p.g41, p.g42, out);
      break;
    }
    case DXFKind::kLwPolyline:
      AppendBulgedPath(p.vertices, p.bulges, (p.flags & kClosedFlag) != 0,
                       ObjectToDrawing(p.extrusion, p.elevation), out);
      break;
    case DXFKind::kSpline:
      AppendSpline(p.spline, out);
      break;
    default:
      break;
  }
}

void ConvertPolyline(const DXFPolyline& polyline, EntityList& out) {
  // When any of the world-vertex flags is set, the vertices are joined under DXFMap{} instead of
  // the map built from the extrusion and elevation.
  const DXFMap map = (polyline.flags & kWorldVertexFlags) != 0
                         ? DXFMap{}
                         : ObjectToDrawing(polyline.extrusion, polyline.elevation);
  AppendBulgedPath(polyline.vertices, polyline.bulges, (polyline.flags & kClosedFlag) != 0, map,
                   out);
}

}  // namespace quillane
