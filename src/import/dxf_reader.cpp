// The DXF reader. One pass over the group pairs feeds two readers: one for the BLOCKS section,
// which fills the block definitions, and one for the ENTITIES section, which fills a list per
// layer. Joined in the order the layers first appear, the lists give the same drawing as reading
// the file once per layer, at the cost of reading it once.
#include "import/dxf_reader.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>

#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "import/dxf_lines.h"
#include "import/dxf_shapes.h"

namespace quillane {
namespace {

enum class Kind {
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
  kInsert,
  kOther,
};

struct KindName {
  std::string_view name;
  Kind kind;
};
constexpr KindName kKindNames[] = {
    {"LINE", Kind::kLine},         {"POINT", Kind::kPoint},     {"CIRCLE", Kind::kCircle},
    {"ARC", Kind::kArc},           {"ELLIPSE", Kind::kEllipse}, {"LWPOLYLINE", Kind::kLwPolyline},
    {"POLYLINE", Kind::kPolyline}, {"VERTEX", Kind::kVertex},   {"SEQEND", Kind::kSeqEnd},
    {"SPLINE", Kind::kSpline},     {"BLOCK", Kind::kBlock},     {"INSERT", Kind::kInsert},
};

constexpr Point kNoPoint{-999999.0, -999999.0};
// A POINT becomes a line this long, so that it can be seen and picked.
constexpr double kPointMarkLength = 0.001;

// Values are compared upper-cased and trimmed; names and types are short, so a small buffer
// serves the comparisons and only names that are kept become strings.
std::string UpperTrimmed(std::string_view value) {
  value = TrimDXF(value);
  std::string text(value);
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool EqualsUpper(std::string_view value, std::string_view upper) {
  value = TrimDXF(value);
  if (value.size() != upper.size()) return false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

Kind KindOf(std::string_view value) {
  value = TrimDXF(value);
  char upper[16];
  if (value.size() > sizeof upper) return Kind::kOther;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  const std::string_view name(upper, value.size());
  for (const KindName& k : kKindNames)
    if (name == k.name) return k.kind;
  return Kind::kOther;
}

// What both readers ask of a pair, worked out once: whether it ends or starts a section, and
// the entity type a code 0 names.
struct Pair {
  int code = 0;
  std::string_view value;
  bool endSection = false;
  bool entitiesName = false;
  bool blocksName = false;
  Kind kind = Kind::kNone;
};

std::string LayerName(std::string_view value) {
  std::string name = UpperTrimmed(value);
  return name == "0" ? std::string("DEFAULT") : name;
}

bool IsFinite(const Entity& e) {
  return std::isfinite(e.start.x) && std::isfinite(e.start.y) && std::isfinite(e.end.x) &&
         std::isfinite(e.end.y) && std::isfinite(e.center.x) && std::isfinite(e.center.y);
}

struct Insert {
  std::string block;
  Point at{0.0, 0.0};
  double xScale = 1.0;
  double rotation = 0.0;
};

// The entity being read: its type, and the values of its groups so far. Every entity starts
// afresh, so a group missing from a damaged entity reads as 0, never as a neighbour's value.
struct Pending {
  Kind kind = Kind::kNone;
  Point p10, p11;
  double g40 = 0.0, g41 = 0.0, g42 = 0.0, g50 = 0.0, g51 = 0.0;
  double extrusionZ = 1.0;
  // LWPOLYLINE
  bool closed = false;
  bool hasVertex = false;
  Point first, previous;
  double bulge = 0.0;
  // SPLINE
  int degree = 0;
  long long count = -1;
  bool evaluated = false;
  std::vector<Point> points;
  // INSERT
  bool named = false;
  Insert insert;
};

// A POLYLINE runs over several entities, up to its SEQEND.
struct Polyline {
  bool open = false;
  bool closed = false;
  bool firstVertex = true;
  Point first;
  double bulge = 0.0;
  Point vertex;  // the VERTEX being read
};

// Where one reader's entities go, with the end of the last one read directly.
struct Target {
  std::size_t count = 0;  // entities of this layer so far
  Point last = kNoPoint;
  // Inserts of the ENTITIES section are placed after all blocks are known: (position in
  // `entities`, insert).
  std::vector<std::pair<std::size_t, Insert>> inserts;
};

struct Block {
  std::string name;
  std::string layer;
  EntityList entities;
  int depth = 0;  // how many levels of inserts its entities came through
};

void AskForLargePages(void* data, std::size_t bytes);

class Reader {
 public:
  // `sizeHint` is the input's size: room for the entities a drawing of that size usually makes
  // is set aside at once, so the list does not grow by copies. Only what is used is touched.
  Reader(const DXFLimits& limits, DXFReadControl* control, std::uint64_t sizeHint)
      : limits_(limits), control_(control) {
    const std::uint64_t expected =
        std::min<std::uint64_t>(sizeHint / kBytesPerEntity, limits.maxEntities);
    try {
      all_.reserve(static_cast<std::size_t>(expected));
      layerOf_.reserve(static_cast<std::size_t>(expected));
    } catch (const std::bad_alloc&) {
      // Without the room set aside the list still grows as it must.
    }
    AskForLargePages(all_.data(), all_.capacity() * sizeof(Entity));
    blocksView_.blocks = true;
    blocks_.emplace_back();  // record 0, for entities before the first BLOCK
    layers_.emplace_back();  // the layer of entities before any group 8; listed only if named
    layerNames_.emplace_back();
  }

  // False once a bound stops the reading.
  bool Feed(int code, std::string_view value) {
    Pair pair;
    pair.code = code;
    pair.value = value;
    if (code == 0) {
      pair.kind = KindOf(value);
      pair.endSection = pair.kind == Kind::kOther && EqualsUpper(value, "ENDSEC");
    } else if (code == 2) {
      pair.entitiesName = EqualsUpper(value, "ENTITIES");
      pair.blocksName = EqualsUpper(value, "BLOCKS");
    }
    // A reader outside its section only waits for the section's name.
    if (blocksView_.inSection || pair.blocksName) Feed(blocksView_, pair);
    if (entitiesView_.inSection || pair.entitiesName) Feed(entitiesView_, pair);
    return !stopped_;
  }

  void Finish(DXFReadResult& result) {
    CompleteAll(blocksView_);
    CompleteAll(entitiesView_);
    if (control_) control_->placingLayers.store(true, std::memory_order_relaxed);
    std::unordered_map<std::string, std::vector<std::size_t>> byName;
    for (std::size_t i = 0; i < blocks_.size(); ++i) byName[blocks_[i].name].push_back(i);
    std::vector<std::size_t> rank(layers_.size(), kUnlisted);
    for (std::size_t r = 0; r < listed_.size(); ++r) rank[listed_[r]] = r;
    bool inOrder = true;
    for (std::size_t index = 0; index < layers_.size(); ++index)
      if ((rank[index] == kUnlisted && layers_[index].count > 0) || !layers_[index].inserts.empty())
        inOrder = false;
    // Where each listed layer starts in the result.
    std::vector<std::size_t> start(listed_.size() + 1, 0);
    for (std::size_t r = 0; r < listed_.size(); ++r)
      start[r + 1] = start[r] + layers_[listed_[r]].count;
    if (inOrder) {
      // No inserts and nothing to drop: put the list in layer order where it stands, so the
      // drawing's memory is touched once.
      std::vector<std::size_t> next(start.begin(), start.end() - 1);
      for (std::uint32_t& to : layerOf_) to = static_cast<std::uint32_t>(next[rank[to]]++);
      for (std::size_t i = 0; i < all_.size(); ++i) {
        while (layerOf_[i] != i) {
          const std::uint32_t to = layerOf_[i];
          std::swap(all_[i], all_[to]);
          std::swap(layerOf_[i], layerOf_[to]);
        }
      }
      result.entities = std::move(all_);
      for (std::size_t r = 0; r < listed_.size(); ++r)
        result.layers.push_back({layerNames_[listed_[r]], true, start[r], start[r + 1]});
    } else {
      PlaceWithInserts(result, rank, start);
    }
    Warn(result);
  }

  // The general join: entities of each layer in file order with the inserts expanded where they
  // stood, entities of no listed layer dropped.
  void PlaceWithInserts(DXFReadResult& result, const std::vector<std::size_t>& rank,
                        const std::vector<std::size_t>& start) {
    std::unordered_map<std::string, std::vector<std::size_t>> byName;
    for (std::size_t i = 0; i < blocks_.size(); ++i) byName[blocks_[i].name].push_back(i);
    // The entities' indexes sorted by layer, each layer in file order.
    std::vector<std::uint32_t> order(start.back());
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < all_.size(); ++i) {
      const std::size_t r = rank[layerOf_[i]];
      if (r != kUnlisted) order[next[r]++] = static_cast<std::uint32_t>(i);
    }
    result.entities.reserve(start.back());
    const auto copy = [&](std::size_t from, std::size_t to) {
      for (std::size_t k = from; k < to; ++k) result.entities.push_back(all_[order[k]]);
    };
    for (std::size_t r = 0; r < listed_.size(); ++r) {
      const Target& layer = layers_[listed_[r]];
      DXFLayer record{layerNames_[listed_[r]], true, result.entities.size(), 0};
      std::size_t from = start[r];
      for (const auto& [position, insert] : layer.inserts) {
        copy(from, start[r] + position);
        from = start[r] + position;
        if (auto found = byName.find(insert.block); found != byName.end())
          for (std::size_t b : found->second) Expand(blocks_[b].entities, insert, result.entities);
        if (Cancelled()) return;
      }
      copy(from, start[r + 1]);
      record.last = result.entities.size();
      result.layers.push_back(std::move(record));
    }
    EntityList().swap(all_);
  }

  void Warn(DXFReadResult& result) const {
    if (stoppedByCount_)
      result.warnings.push_back("The drawing makes more than " +
                                std::to_string(limits_.maxEntities) +
                                " lines and arcs; reading stopped there and what was read before "
                                "is shown.");
    if (deepBlocks_)
      result.warnings.push_back("Blocks nested more than " + std::to_string(limits_.maxBlockDepth) +
                                " levels deep were not expanded further.");
    if (dropped_)
      result.warnings.push_back(std::to_string(dropped_) +
                                " entities with coordinates too large to hold were left out.");
    result.badNumbers = badNumbers_;
  }

  bool Cancelled() const { return control_ && control_->cancel.load(std::memory_order_relaxed); }
  void CountBadCode() { ++badNumbers_; }

 private:
  struct View {
    bool blocks = false;
    bool inSection = false;
    Pending pending;
    std::size_t layer = 0;  // entities reader: index into layers_
    Polyline polyline;
  };

  void Feed(View& v, const Pair& pair) {
    const int code = pair.code;
    const std::string_view value = pair.value;
    if (pair.endSection) {
      // What is still pending at the end of a section is finished, not lost.
      if (v.inSection) CompleteAll(v);
      v.inSection = false;
      return;
    }
    if (v.blocks ? pair.blocksName : pair.entitiesName) v.inSection = true;
    if (!v.inSection || stopped_) return;
    if (code == 0) {
      Complete(v);
      Begin(v, pair.kind);
      return;
    }
    if (code == 8) {
      if (!v.blocks) {
        const std::size_t layer = LayerIndex(value);
        if (v.pending.kind != Kind::kVertex) v.layer = layer;  // vertices keep their polyline's
      }
      if (v.blocks && v.pending.kind == Kind::kBlock) {
        blocks_.emplace_back();
        blocks_.back().layer = LayerName(value);
      }
      return;
    }
    Handle(v, code, value);
  }

  // The reader's own target for what it reads now.
  Target& TargetOf(View& v) { return v.blocks ? blockTarget_ : layers_[v.layer]; }

  std::size_t LayerIndex(std::string_view value) {
    // Most drawings have a few layers named the same way every time: find the raw text among
    // those seen before upper-casing and allocating anything.
    const std::string_view raw = TrimDXF(value);
    for (const auto& [seen, index] : rawLayers_)
      if (seen == raw) return index;
    std::string name = LayerName(value);
    auto found = layerIndex_.find(name);
    std::size_t index;
    if (found != layerIndex_.end()) {
      index = found->second;
    } else if (name.empty() && !layerZeroListed_) {
      index = 0;
      layerZeroListed_ = true;
      layerIndex_.emplace(name, 0);
      listed_.push_back(0);
    } else {
      index = layers_.size();
      layers_.emplace_back();
      layerNames_.push_back(name);
      layerIndex_.emplace(name, index);
      listed_.push_back(index);
    }
    if (rawLayers_.size() < kRawLayersKept) rawLayers_.emplace_back(std::string(raw), index);
    return index;
  }

  double Number(std::string_view value) {
    bool ok = false;
    const double number = ParseDXFNumber(value, ok);
    if (!ok) ++badNumbers_;
    return number;
  }

  bool Room(std::size_t more) {
    if (made_ + more <= limits_.maxEntities) return true;
    stopped_ = stoppedByCount_ = true;
    return false;
  }

  void Add(View& v, const Entity& e) {
    if (!IsFinite(e)) {
      ++dropped_;
      return;
    }
    if (!Room(1)) return;
    ++made_;
    if (v.blocks) {
      blocks_.back().entities.push_back(e);
    } else {
      all_.push_back(e);
      layerOf_.push_back(static_cast<std::uint32_t>(v.layer));
      ++layers_[v.layer].count;
    }
  }

  void AddDirect(View& v, const Entity& e, Point last) {
    Add(v, e);
    TargetOf(v).last = last;
  }

  void Begin(View& v, Kind kind) {
    Pending& p = v.pending;
    // Keep the spline's buffer: a drawing of many splines need not allocate for each.
    std::vector<Point> points = std::move(p.points);
    points.clear();
    p = Pending{};
    p.points = std::move(points);
    p.kind = kind;
    if (v.polyline.open && kind != Kind::kVertex && kind != Kind::kSeqEnd) EndPolyline(v);
    switch (kind) {
      case Kind::kPolyline:
        v.polyline = Polyline{};
        v.polyline.open = true;
        break;
      case Kind::kVertex:
        v.polyline.vertex = Point{};
        break;
      case Kind::kSeqEnd:
        if (v.polyline.open) EndPolyline(v);
        break;
      default:
        break;
    }
  }

  // The end of an entity: at the next one, at the end of its section or of the file.
  void Complete(View& v) {
    Pending& p = v.pending;
    switch (p.kind) {
      case Kind::kLwPolyline:
        if (p.closed && p.hasVertex && p.previous != p.first)
          AddDirect(v, BulgeSegment(p.previous, p.first, p.bulge), p.first);
        break;
      case Kind::kSpline:
        if (!p.evaluated) EvaluateSplineNow(v);
        break;
      case Kind::kInsert:
        if (p.named) PlaceInsert(v, p.insert);
        break;
      default:
        break;
    }
    p.kind = Kind::kNone;
  }

  void CompleteAll(View& v) {
    Complete(v);
    if (v.polyline.open) EndPolyline(v);
  }

  // Flag words; a damaged value must not overflow the conversion.
  long long Flags(std::string_view value) {
    return static_cast<long long>(std::clamp(Number(value), -1e15, 1e15));
  }

  void EndPolyline(View& v) {
    Polyline& pl = v.polyline;
    pl.open = false;
    Target& target = TargetOf(v);
    if (pl.closed && !pl.firstVertex && target.last != pl.first)
      AddDirect(v, BulgeSegment(target.last, pl.first, pl.bulge), pl.first);
  }

  void Handle(View& v, int code, std::string_view value) {
    Pending& p = v.pending;
    switch (p.kind) {
      case Kind::kLine:
        if (code == 10) p.p10.x = Number(value);
        if (code == 20) p.p10.y = Number(value);
        if (code == 11) p.p11.x = Number(value);
        if (code == 21) {
          p.p11.y = Number(value);
          if (p.p10 != p.p11) AddDirect(v, MakeLine(p.p10, p.p11), p.p11);
        }
        break;
      case Kind::kPoint:
        if (code == 10) p.p10.x = Number(value);
        if (code == 20) {
          p.p10.y = Number(value);
          AddDirect(v, MakeLine(p.p10, {p.p10.x + kPointMarkLength, p.p10.y}), p.p10);
        }
        break;
      case Kind::kCircle:
        if (code == 10) p.p10.x = Number(value);
        if (code == 20) p.p10.y = Number(value);
        if (code == 40) {
          const double r = Number(value);
          const Point start{p.p10.x + r, p.p10.y};
          AddDirect(v, MakeArc(EntityKind::kArcCounterClockwise, start, start, p.p10), start);
        }
        break;
      case Kind::kArc:
        if (code == 10) p.p10.x = Number(value);
        if (code == 20) p.p10.y = Number(value);
        if (code == 40) p.g40 = Number(value);
        if (code == 230) p.extrusionZ = Number(value);
        if (code == 50) p.g50 = Number(value);
        if (code == 51) {
          const Entity arc = DXFArc(p.p10, p.g40, p.g50, Number(value), p.extrusionZ);
          AddDirect(v, arc, arc.end);
        }
        break;
      case Kind::kEllipse:
        HandleEllipse(v, code, value);
        break;
      case Kind::kLwPolyline:
        HandleLwPolyline(v, code, value);
        break;
      case Kind::kPolyline:
        if (code == 70) v.polyline.closed = (Flags(value) & 1) != 0;
        break;
      case Kind::kVertex:
        HandleVertex(v, code, value);
        break;
      case Kind::kSpline:
        HandleSpline(v, code, value);
        break;
      case Kind::kBlock:
        if (code == 2 && v.blocks) blocks_.back().name = UpperTrimmed(value);
        break;
      case Kind::kInsert:
        HandleInsert(p, code, value);
        break;
      default:
        break;
    }
  }

  void HandleEllipse(View& v, int code, std::string_view value) {
    Pending& p = v.pending;
    if (code == 10) p.p10.x = Number(value);
    if (code == 20) p.p10.y = Number(value);
    if (code == 11) p.p11.x = Number(value);
    if (code == 21) p.p11.y = Number(value);
    if (code == 40) p.g40 = Number(value);
    if (code == 41) p.g41 = Number(value);
    if (code == 42) {
      const std::vector<Entity> lines = EllipseLines(p.p10, p.p11, p.g40, p.g41, Number(value));
      for (const Entity& line : lines) Add(v, line);
      if (!lines.empty()) TargetOf(v).last = lines.back().end;
    }
  }

  void HandleLwPolyline(View& v, int code, std::string_view value) {
    Pending& p = v.pending;
    if (code == 70) p.closed = (Flags(value) & 1) != 0;
    if (code == 10) p.p10.x = Number(value);
    if (code == 42) p.bulge = Number(value);
    if (code != 20) return;
    p.p10.y = Number(value);
    if (!p.hasVertex) {
      p.hasVertex = true;
      p.first = p.p10;
    } else if (p.p10 != p.previous) {
      // A repeated vertex would make a segment of no length, or a circle of radius 0.
      AddDirect(v, BulgeSegment(p.previous, p.p10, p.bulge), p.p10);
    }
    p.previous = p.p10;
    // The bulge belongs to the vertex just passed and the segment that leaves it.
    p.bulge = 0.0;
  }

  void HandleVertex(View& v, int code, std::string_view value) {
    Polyline& pl = v.polyline;
    if (code == 10) pl.vertex.x = Number(value);
    if (code == 42) pl.bulge = Number(value);
    if (code != 20) return;
    pl.vertex.y = Number(value);
    Target& target = TargetOf(v);
    if (pl.firstVertex) {
      pl.firstVertex = false;
      pl.first = pl.vertex;
      target.last = pl.vertex;
    } else if (pl.vertex != target.last) {
      AddDirect(v, BulgeSegment(target.last, pl.vertex, pl.bulge), pl.vertex);
    }
    pl.bulge = 0.0;
  }

  void HandleSpline(View& v, int code, std::string_view value) {
    Pending& p = v.pending;
    if (p.evaluated) return;
    if (code == 71) p.degree = static_cast<int>(std::clamp(Number(value), -1.0, 100.0));
    if (code == 73) p.count = static_cast<long long>(std::clamp(Number(value), -1.0, 1e15));
    if (code == 10) p.p10.x = Number(value);
    if (code != 20) return;
    p.p10.y = Number(value);
    // Every control point becomes five lines: a spline too large for what is left of the bound
    // stops the reading before its points fill the memory.
    if (!Room((p.points.size() + 1) * 5)) return;
    p.points.push_back(p.p10);
    if (p.count > 0 && static_cast<long long>(p.points.size()) == p.count) EvaluateSplineNow(v);
  }

  void EvaluateSplineNow(View& v) {
    Pending& p = v.pending;
    p.evaluated = true;
    if (p.points.empty()) return;
    const std::vector<Entity> lines = SplineLines(p.points, p.degree);
    for (const Entity& line : lines) Add(v, line);
    if (!lines.empty()) TargetOf(v).last = lines.back().end;
  }

  void HandleInsert(Pending& p, int code, std::string_view value) {
    if (code == 2) {
      p.named = true;
      p.insert = Insert{};
      p.insert.block = UpperTrimmed(value);
    }
    if (code == 10) p.insert.at.x = Number(value);
    if (code == 20) p.insert.at.y = Number(value);
    if (code == 41) p.insert.xScale = Number(value);
    if (code == 50) p.insert.rotation = Number(value);
  }

  void PlaceInsert(View& v, const Insert& insert) {
    if (!v.blocks) {
      // All blocks are known only at the end of the file.
      Target& layer = layers_[v.layer];
      layer.inserts.emplace_back(layer.count, insert);
      return;
    }
    // Inside a block definition an insert uses the blocks read before it, the one being read
    // included as far as it goes.
    const std::size_t blocksBefore = blocks_.size();
    for (std::size_t b = 0; b < blocksBefore; ++b) {
      if (blocks_[b].name != insert.block) continue;
      if (blocks_[b].depth >= limits_.maxBlockDepth) {
        deepBlocks_ = true;
        continue;
      }
      const int depth = blocks_[b].depth + 1;
      const Placement place(insert);
      const std::size_t count = blocks_[b].entities.size();
      EntityList& list = blocks_.back().entities;
      list.reserve(list.size() + std::min(count, limits_.maxEntities - made_));
      for (std::size_t i = 0; i < count && !stopped_; ++i) Add(v, place(blocks_[b].entities[i]));
      blocks_.back().depth = std::max(blocks_.back().depth, depth);
    }
  }

  // RotateEntity, ScaleEntity and TranslateEntity about the origin, with the same arithmetic,
  // but the sine and cosine taken once per insert: a block of millions of entities would
  // otherwise spend most of its time in them.
  struct Placement {
    explicit Placement(const Insert& insert)
        : c(std::cos(insert.rotation * kDegree)),
          s(std::sin(insert.rotation * kDegree)),
          factor(insert.xScale),
          at(insert.at) {}
    Point Map(Point p) const {
      const Point turned{p.x * c - p.y * s, p.x * s + p.y * c};
      return Point{turned.x * factor + at.x, turned.y * factor + at.y};
    }
    Entity operator()(Entity e) const {
      e.start = Map(e.start);
      e.end = Map(e.end);
      // A line's centre means nothing; left at the origin it compares and writes like any line's.
      e.center = e.IsArc() ? Map(e.center) : Point{};
      return e;
    }
    double c, s, factor;
    Point at;
  };

  void Expand(const EntityList& block, const Insert& insert, EntityList& out) {
    const Placement place(insert);
    for (const Entity& e : block) {
      const Entity placed = place(e);
      if (!IsFinite(placed)) {
        ++dropped_;
        continue;
      }
      if (made_ + 1 > limits_.maxEntities) {
        stoppedByCount_ = true;
        return;
      }
      ++made_;
      out.push_back(placed);
    }
  }

  const DXFLimits limits_;
  DXFReadControl* control_;
  View blocksView_;
  View entitiesView_;
  std::vector<Block> blocks_;
  Target blockTarget_;  // the block reader's last point; its entities go to blocks_.back()
  std::vector<Target> layers_;
  std::vector<std::string> layerNames_;
  std::unordered_map<std::string, std::size_t> layerIndex_;
  std::vector<std::size_t> listed_;  // layers in order of first appearance
  bool layerZeroListed_ = false;
  static constexpr std::size_t kRawLayersKept = 64;
  static constexpr std::size_t kUnlisted = static_cast<std::size_t>(-1);
  // The fewest bytes a LINE takes in a file; more entities than this are rare.
  static constexpr std::uint64_t kBytesPerEntity = 36;
  // The drawing in file order, with each entity's layer; put in layer order at the end.
  EntityList all_;
  std::vector<std::uint32_t> layerOf_;
  std::vector<std::pair<std::string, std::size_t>> rawLayers_;
  std::size_t made_ = 0;
  std::uint64_t badNumbers_ = 0;
  std::uint64_t dropped_ = 0;
  bool stopped_ = false;
  bool stoppedByCount_ = false;
  bool deepBlocks_ = false;
};

// Reads pairs from the lines: a code line (blank ones skipped) and its value line.
DXFReadResult ReadLines(DXFLineSource& source, DXFReadControl* control, const DXFLimits& limits,
                        std::uint64_t sizeHint) {
  DXFReadResult result;
  auto reader = std::make_unique<Reader>(limits, control, sizeHint);
  std::string_view line;
  std::uint64_t pairs = 0;
  while (source.Next(line)) {
    if (line.empty() || TrimDXF(line).empty()) continue;
    bool ok = false;
    const int code = ParseDXFCode(line, ok);
    if (!ok) reader->CountBadCode();
    std::string_view value;
    if (!source.Next(value)) break;
    if (!reader->Feed(code, value)) break;
    if ((++pairs & 0x3ff) == 0 && control) {
      control->position.store(source.Position(), std::memory_order_relaxed);
      if (reader->Cancelled()) break;
    }
  }
  if (reader->Cancelled()) {
    result.status = DXFReadStatus::kCancelled;
    return result;
  }
  if (source.Failed()) {
    result.status = DXFReadStatus::kUnreadable;
    result.error = std::strerror(EIO);
    return result;
  }
  reader->Finish(result);
  if (reader->Cancelled()) {
    result = DXFReadResult{};
    result.status = DXFReadStatus::kCancelled;
  }
  return result;
}

// A drawing's list is written once from start to end: on Linux, large pages for it save the
// kernel a fault for every 4 KB touched, which costs more than the parsing on big files.
void AskForLargePages(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const std::uintptr_t page = 4096;
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
  const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

// UTF-16 text starts with its byte-order mark.
bool IsWideText(std::string_view start) {
  return start.size() >= 2 &&
         ((start[0] == '\xff' && start[1] == '\xfe') || (start[0] == '\xfe' && start[1] == '\xff'));
}

bool FirstLineSaysBinary(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  const std::string line = UpperTrimmed(text.substr(0, end));
  return line.find("BINARY") != std::string::npos;
}

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool IsBinaryDXF(const std::string& path) {
  if (path.empty()) return false;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  // The first line only, and no more of it than any real header holds.
  std::string start(4096, '\0');
  start.resize(std::fread(start.data(), 1, start.size(), file.get()));
  return FirstLineSaysBinary(start);
}

std::string DXFFailureMessage(const DXFReadResult& result, const std::string& path) {
  switch (result.status) {
    case DXFReadStatus::kBinary:
      return "The file " + Quoted(path) +
             "\r\nis a binary DXF file and cannot be loaded by this application";
    case DXFReadStatus::kWideText:
      return "The file " + Quoted(path) +
             "\r\nis written as UTF-16 text, not as an ASCII DXF file, and cannot be loaded by "
             "this application";
    case DXFReadStatus::kMissing:
      return "The DXF drawing " + Quoted(path) + " could not be found.\r\n\r\n" + result.error;
    case DXFReadStatus::kUnreadable:
      return "The DXF drawing " + Quoted(path) + " could not be read.\r\n\r\n" + result.error;
    case DXFReadStatus::kOk:
    case DXFReadStatus::kCancelled:
      break;
  }
  return {};
}

DXFReadResult ReadDXFFile(const std::string& path, DXFReadControl* control,
                          const DXFLimits& limits) {
  DXFReadResult result;
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    const int error = errno;
    result.status = error == ENOENT ? DXFReadStatus::kMissing : DXFReadStatus::kUnreadable;
    result.error = std::strerror(error ? error : EIO);
    return result;
  }
  char start[4] = {};
  const std::size_t got = std::fread(start, 1, sizeof start, file.get());
  if (std::ferror(file.get())) {
    // A folder opens but cannot be read.
    result.status = DXFReadStatus::kUnreadable;
    result.error = std::strerror(errno ? errno : EIO);
    return result;
  }
  if (IsWideText(std::string_view(start, got))) {
    result.status = DXFReadStatus::kWideText;
    return result;
  }
  std::rewind(file.get());
  if (IsBinaryDXF(path)) {
    result.status = DXFReadStatus::kBinary;
    return result;
  }
  DXFLineSource source(file.get());
  struct stat status {};
  const std::uint64_t size =
      fstat(fileno(file.get()), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
  return ReadLines(source, control, limits, size);
}

DXFReadResult ReadDXFText(std::string_view text, const DXFLimits& limits) {
  DXFReadResult result;
  if (IsWideText(text)) {
    result.status = DXFReadStatus::kWideText;
    return result;
  }
  if (FirstLineSaysBinary(text.substr(0, 4096))) {
    result.status = DXFReadStatus::kBinary;
    return result;
  }
  DXFLineSource source(text);
  return ReadLines(source, nullptr, limits, text.size());
}

}  // namespace quillane
