// One DXF entity at a time: the values of its groups gathered until the next entity begins, and
// what they make as lines and arcs in the drawing's plane (object coordinates and extrusion
// applied). Blocks and inserts are dxf_blocks.h's; the sections and layers the reader's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/dxf_placement.h"
#include "import/dxf_shapes.h"
#include "model/entity.h"

namespace quillane {

enum class DXFKind {
  kNone,
  kLine,
  kPoint,
  kCircle,
  kArc,
  kEllipse,
  kLwPolyline,
  kPolyline,
  kVertex,
  kSeqEnd,
  kSpline,
  kBlock,
  kEndBlock,
  kInsert,
  kOther,
};

// The entity type a code 0 value names, any case, spaces trimmed.
DXFKind DXFKindOf(std::string_view value);

// The value trimmed and upper-cased.
std::string DXFUpperTrimmed(std::string_view value);

// An INSERT: a block placed once, or in rows and columns (a MINSERT).
struct DXFInsert {
  std::string block;
  Point at;
  double elevation = 0.0;
  double xScale = 1.0, yScale = 1.0, rotation = 0.0;
  long long columns = 1, rows = 1;
  double columnSpacing = 0.0, rowSpacing = 0.0;
  Vector3 extrusion;
};

// A POLYLINE runs over several entities, its VERTEX records, up to its SEQEND.
struct DXFPolyline {
  bool open = false;
  long long flags = 0;
  double elevation = 0.0;
  Vector3 extrusion;
  std::size_t layer = 0;
  std::vector<Point> vertices;
  std::vector<double> bulges;
};

// The entity being read. Every entity starts afresh, so a group missing from a damaged entity
// reads as 0, never as a neighbour's value.
struct DXFPending {
  DXFKind kind = DXFKind::kNone;
  Point p10, p11;
  // Group 30; group 38 of a LWPOLYLINE (its elevation) or 31 of an ELLIPSE (its major axis z).
  double z10 = 0.0, elevation = 0.0;
  double g40 = 0.0, g41 = 0.0, g42 = 0.0, g50 = 0.0, g51 = 0.0;
  long long flags = 0;
  Vector3 extrusion;
  // LWPOLYLINE vertices and the bulge of the segment leaving each.
  std::vector<Point> vertices;
  std::vector<double> bulges;
  DXFSpline spline;
  bool named = false;  // INSERT: a block name was read
  DXFInsert insert;

  // Back to an empty entity of `kind`, keeping the buffers' memory.
  void Reset(DXFKind kind);
};

// Reads numbers for the group handlers; counts the values that were not numbers.
class DXFNumbers {
 public:
  double operator()(std::string_view value);
  // Flag words and counts; a damaged value must not overflow the conversion.
  long long Whole(std::string_view value);
  std::uint64_t bad = 0;
};

// Takes one group (not 0 or 8) of the pending entity.
void TakeGroup(DXFPending& pending, DXFPolyline& polyline, int code, std::string_view value,
               DXFNumbers& number);

// The lines and arcs of a complete LINE, POINT, CIRCLE, ARC, ELLIPSE, LWPOLYLINE or SPLINE.
void ConvertEntity(const DXFPending& pending, EntityList& out);

// The lines and arcs of a complete POLYLINE.
void ConvertPolyline(const DXFPolyline& polyline, EntityList& out);

}  // namespace quillane
