// The DXF writer. Millimetres are declared with $INSUNITS, which only DXF 2000 and later carry, so
// the file is a DXF 2000 drawing with the structure that version asks of every file: handles and
// owners on every object, the symbol tables with their standard entries, the model and paper
// space blocks and the root dictionary. CAD programs refuse or repair a 2000 file without them.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "output/stroke_files.h"
#include "output/written_numbers.h"

namespace quillane {
namespace {

constexpr double kSamePoint = 1e-9;

class DxfOut {
 public:
  void Pair(int code, const std::string& value) {
    text_ += std::to_string(code);
    text_ += '\n';
    text_ += value;
    text_ += '\n';
  }
  void Number(int code, double value) { Pair(code, WrittenNumber(value)); }
  // A new handle, written with group 5 (105 for a dimension style), and owned by `owner`.
  std::string Object(const std::string& type, const std::string& owner, int handleCode = 5) {
    const std::string handle = NextHandle();
    Pair(0, type);
    Pair(handleCode, handle);
    Pair(330, owner);
    return handle;
  }
  std::string NextHandle() {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", next_++);
    return buffer;
  }
  std::string Seed() const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", next_);
    return buffer;
  }
  std::string& Text() { return text_; }

 private:
  std::string text_;
  unsigned next_ = 0x20;
};

// A table's head: its name before its handle and owner, as CAD programs write it.
std::string TableStart(DxfOut& out, const std::string& name, std::size_t count) {
  const std::string handle = out.NextHandle();
  out.Pair(0, "TABLE");
  out.Pair(2, name);
  out.Pair(5, handle);
  out.Pair(330, "0");
  out.Pair(100, "AcDbSymbolTable");
  out.Pair(70, std::to_string(count));
  return handle;
}

// A table with its records; `record` writes each record's own groups after the common ones.
void Table(DxfOut& out, const std::string& name, const std::vector<std::string>& names,
           const std::string& recordClass, const std::function<void(const std::string&)>& record,
           int handleCode = 5) {
  const std::string table = TableStart(out, name, names.size());
  if (name == "DIMSTYLE") out.Pair(100, "AcDbDimStyleTable");
  for (const std::string& entry : names) {
    out.Object(name, table, handleCode);
    out.Pair(100, "AcDbSymbolTableRecord");
    out.Pair(100, recordClass);
    out.Pair(2, entry);
    out.Pair(70, "0");
    if (record) record(entry);
  }
  out.Pair(0, "ENDTAB");
}

}  // namespace

std::string WriteStrokesDxf(const std::vector<Stroke>& strokes, const std::string& layer) {
  DxfOut out;
  // The header is written last, when the handle seed is known.
  out.Pair(0, "SECTION");
  out.Pair(2, "CLASSES");
  out.Pair(0, "ENDSEC");
  out.Pair(0, "SECTION");
  out.Pair(2, "TABLES");
  Table(out, "VPORT", {"*ACTIVE"}, "AcDbViewportTableRecord", [&](const std::string&) {
    out.Number(12, 0), out.Number(22, 0), out.Number(40, 100), out.Number(41, 1.5);
  });
  Table(out, "LTYPE", {"ByBlock", "ByLayer", "Continuous"}, "AcDbLinetypeTableRecord",
        [&](const std::string& name) {
          out.Pair(3, name == "Continuous" ? "Solid line" : "");
          out.Pair(72, "65"), out.Pair(73, "0"), out.Number(40, 0);
        });
  Table(out, "LAYER", {"0", layer}, "AcDbLayerTableRecord",
        [&](const std::string&) { out.Pair(62, "7"), out.Pair(6, "Continuous"); });
  Table(out, "STYLE", {"Standard"}, "AcDbTextStyleTableRecord", [&](const std::string&) {
    out.Number(40, 0), out.Number(41, 1), out.Number(50, 0), out.Pair(71, "0");
    out.Number(42, 2.5), out.Pair(3, "txt"), out.Pair(4, "");
  });
  Table(out, "VIEW", {}, "AcDbViewTableRecord", {});
  Table(out, "UCS", {}, "AcDbUCSTableRecord", {});
  Table(out, "APPID", {"ACAD"}, "AcDbRegAppTableRecord", {});
  Table(out, "DIMSTYLE", {"Standard"}, "AcDbDimStyleTableRecord", {}, 105);
  // The block records own the two spaces' blocks and, for the model space, the entities.
  std::vector<std::string> spaces;
  {
    const std::string table = TableStart(out, "BLOCK_RECORD", 2);
    for (const char* name : {"*Model_Space", "*Paper_Space"}) {
      spaces.push_back(out.Object("BLOCK_RECORD", table));
      out.Pair(100, "AcDbSymbolTableRecord");
      out.Pair(100, "AcDbBlockTableRecord");
      out.Pair(2, name);
    }
    out.Pair(0, "ENDTAB");
  }
  out.Pair(0, "ENDSEC");

  out.Pair(0, "SECTION");
  out.Pair(2, "BLOCKS");
  for (std::size_t i = 0; i < spaces.size(); ++i) {
    const std::string name = i == 0 ? "*Model_Space" : "*Paper_Space";
    out.Object("BLOCK", spaces[i]);
    out.Pair(100, "AcDbEntity");
    if (i == 1) out.Pair(67, "1");
    out.Pair(8, "0");
    out.Pair(100, "AcDbBlockBegin");
    out.Pair(2, name);
    out.Pair(70, "0");
    out.Number(10, 0), out.Number(20, 0), out.Number(30, 0);
    out.Pair(3, name);
    out.Pair(1, "");
    out.Object("ENDBLK", spaces[i]);
    out.Pair(100, "AcDbEntity");
    if (i == 1) out.Pair(67, "1");
    out.Pair(8, "0");
    out.Pair(100, "AcDbBlockEnd");
  }
  out.Pair(0, "ENDSEC");

  out.Pair(0, "SECTION");
  out.Pair(2, "ENTITIES");
  const auto entity = [&](const char* type, const char* subclass) {
    out.Object(type, spaces[0]);
    out.Pair(100, "AcDbEntity");
    out.Pair(8, layer);
    out.Pair(100, subclass);
  };
  for (const Stroke& stroke : strokes) {
    for (const Entity& e : stroke.pieces) {
      if (!e.IsArc() && Distance(e.start, e.end) <= kSamePoint) {
        // A dot: the pen dabs once.
        entity("POINT", "AcDbPoint");
        out.Number(10, e.start.x), out.Number(20, e.start.y), out.Number(30, 0);
        continue;
      }
      if (!e.IsArc()) {
        entity("LINE", "AcDbLine");
        out.Number(10, e.start.x), out.Number(20, e.start.y), out.Number(30, 0);
        out.Number(11, e.end.x), out.Number(21, e.end.y), out.Number(31, 0);
        continue;
      }
      const double radius = Distance(e.center, e.start);
      const bool circle = Distance(e.start, e.end) <= kSamePoint;
      entity(circle ? "CIRCLE" : "ARC", "AcDbCircle");
      out.Number(10, e.center.x), out.Number(20, e.center.y), out.Number(30, 0);
      out.Number(40, radius);
      if (circle) continue;
      // DXF arcs always run counter-clockwise: a clockwise arc is the same curve from its end.
      const bool clockwise = e.kind == EntityKind::kArcClockwise;
      out.Pair(100, "AcDbArc");
      out.Number(50, PointAngle(e.center, clockwise ? e.end : e.start) / kDegree);
      out.Number(51, PointAngle(e.center, clockwise ? e.start : e.end) / kDegree);
    }
  }
  out.Pair(0, "ENDSEC");

  out.Pair(0, "SECTION");
  out.Pair(2, "OBJECTS");
  const std::string root = out.Object("DICTIONARY", "0");
  const std::string groups = out.NextHandle();
  out.Pair(100, "AcDbDictionary");
  out.Pair(281, "1");
  out.Pair(3, "ACAD_GROUP");
  out.Pair(350, groups);
  out.Pair(0, "DICTIONARY");
  out.Pair(5, groups);
  out.Pair(330, root);
  out.Pair(100, "AcDbDictionary");
  out.Pair(281, "1");
  out.Pair(0, "ENDSEC");
  out.Pair(0, "EOF");

  DxfOut header;
  header.Pair(0, "SECTION");
  header.Pair(2, "HEADER");
  header.Pair(9, "$ACADVER");
  header.Pair(1, "AC1015");
  header.Pair(9, "$HANDSEED");
  header.Pair(5, out.Seed());
  header.Pair(9, "$INSUNITS");
  header.Pair(70, "4");  // millimetres
  header.Pair(9, "$MEASUREMENT");
  header.Pair(70, "1");  // metric
  header.Pair(0, "ENDSEC");
  return header.Text() + out.Text();
}

}  // namespace quillane
