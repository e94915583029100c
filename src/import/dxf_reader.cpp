// The DXF reader. One pass over the group pairs feeds two readers: one for the BLOCKS section,
// which fills the block definitions, and one for the ENTITIES section, which fills a list per
// layer. Joined in the order the layers first appear, with the inserts expanded where they stood,
// the lists give the same drawing as reading the file once per layer, at the cost of reading it
// once. Each entity is converted when the next one begins, once all its groups are known.
#include "import/dxf_reader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>

#include "import/dxf_blocks.h"
#include "import/dxf_chunks.h"
#include "import/dxf_entities.h"
#include "import/dxf_lines.h"
#include "import/dxf_shape_worker.h"
#include "model/large_pages.h"

namespace quillane {
namespace {

// Type names of skipped entities are kept up to this length; longer ones are damage.
constexpr std::size_t kMaxTypeName = 32;
// POLYLINE vertex flags: a face record of a polyface mesh holds no point of the outline.
constexpr long long kFaceRecordFlag = 128;
constexpr long long kMeshVertexFlag = 64;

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

// What both readers ask of a pair, worked out once: whether it ends or starts a section, and
// the entity type a code 0 names.
struct Pair {
  int code = 0;
  std::string_view value;
  bool endSection = false;
  bool entitiesName = false;
  bool blocksName = false;
  DXFKind kind = DXFKind::kNone;
};

std::string LayerName(std::string_view value) {
  std::string name = DXFUpperTrimmed(value);
  return name == "0" ? std::string("DEFAULT") : name;
}

bool IsFinite(const Entity& e) {
  return std::isfinite(e.start.x) && std::isfinite(e.start.y) && std::isfinite(e.end.x) &&
         std::isfinite(e.end.y) && std::isfinite(e.center.x) && std::isfinite(e.center.y);
}

// One layer's entities of the ENTITIES section, and its inserts, each with the number of the
// layer's entities read before it. Inserts are placed once all blocks are known.
struct Target {
  DXFEntityChunks entities;
  // A deque: a drawing of many inserts would otherwise copy them all each time the list grows.
  std::deque<std::pair<std::size_t, DXFInsert>> inserts;
  // Splines and ellipses converted on the worker: where each stood, as the number of the layer's
  // entities and of its inserts read before it, and their entities in the same order.
  std::deque<std::pair<std::size_t, std::size_t>> shapesAt;
  DXFShapeQueue shapes;
  bool shapesCounted = true;  // everything handed to the worker is counted in `made_`
};

class Reader {
 public:
  Reader(const DXFLimits& limits, DXFReadControl* control, const DXFEntitySink* sink)
      : limits_(limits), control_(control), sink_(sink) {
    blocksView_.blocks = true;
    blocks_.emplace_back();  // record 0, for entities before the first BLOCK
    layers_.emplace_back();  // the layer of entities before any group 8; listed only if named
    layerNames_.emplace_back();
  }

  // False once a bound stops the reading.
  bool Feed(int code, std::string_view value) {
    // Most pairs are an entity's groups inside ENTITIES: straight to the entity.
    if (code != 0 && code != 2 && code != 8 && entitiesView_.inSection && !blocksView_.inSection &&
        !stopped_ && entitiesView_.pending.kind != DXFKind::kBlock) {
      TakeEntityGroup(entitiesView_, code, value);
      return !stopped_;
    }
    Pair pair;
    pair.code = code;
    pair.value = value;
    if (code == 0) {
      pair.kind = DXFKindOf(value);
      pair.endSection = pair.kind == DXFKind::kOther && EqualsUpper(value, "ENDSEC");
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
    CountShapes();
    if (control_) control_->placingLayers.store(true, std::memory_order_relaxed);
    Place(result);
    Warn(result);
  }

  bool Cancelled() const { return control_ && control_->cancel.load(std::memory_order_relaxed); }
  void CountBadCode() { ++numbers_.bad; }

 private:
  struct View {
    bool blocks = false;
    bool inSection = false;
    DXFPending pending;
    std::size_t layer = 0;  // entities reader: index into layers_
    DXFPolyline polyline;
  };

  // An insert that would pass the entity bound is refused before anything of it is made: a
  // few kilobytes of nested inserts can ask for billions of entities. Every insert of its block
  // is then left out, and the block is named.
  // Answers how many entities the inserts let through make at least.
  std::size_t RefuseBombs(DXFBlockExpander& expander) {
    // What all the drawing's inserts of each block make together, blocks in the order they are
    // first inserted.
    std::vector<std::pair<std::string, std::uint64_t>> totals;
    std::unordered_map<std::string, std::size_t> slot;
    for (std::size_t layer : listed_) {
      for (const auto& [position, insert] : layers_[layer].inserts) {
        const auto [found, added] = slot.emplace(insert.block, totals.size());
        if (added) totals.emplace_back(insert.block, 0);
        std::uint64_t& total = totals[found->second].second;
        total = std::min(kCountCap, total + expander.Count(insert));
      }
    }
    const std::size_t bound = limits_.maxEntities - std::min(made_, limits_.maxEntities);
    std::size_t room = bound;
    for (const auto& [block, total] : totals) {
      if (total <= room) {
        room -= static_cast<std::size_t>(total);
        continue;
      }
      refused_.insert(block);
      refusals_.push_back("Block \"" + block + "\" would make " + std::to_string(total) +
                          " lines and arcs where it is inserted, more than the " +
                          std::to_string(room) +
                          " the drawing may still make; its inserts were left out.");
    }
    return bound - room;
  }

  // The layers one after the other in the order they first appeared, each in file order with its
  // inserts expanded where they stood. Each layer's chunks are freed as they are copied, and the
  // inserts' entities are made in place: the drawing is never held twice. With a sink, the
  // entities go to it run by run instead, and only a run is ever held beside the chunks.
  void Place(DXFReadResult& result) {
    DXFBlockExpander expander(blocks_, limits_.maxBlockDepth);
    const std::size_t expanded = RefuseBombs(expander);
    std::size_t total = shapeEntities_;
    for (std::size_t layer : listed_) total += layers_[layer].entities.size();
    EntityList run;
    EntityList& out = sink_ ? run : result.entities;
    try {
      // Inserts count what they make at least; room for twice as much spares a growing copy, and
      // room set aside but never written costs no memory.
      if (!sink_) out.reserve(total + 2 * expanded);
    } catch (const std::bad_alloc&) {
      // Without the room set aside the list still grows as it must.
    }
    AskForLargePages(out.data(), out.capacity() * sizeof(Entity));
    std::size_t handed = 0;  // entities given to the sink so far
    const auto flush = [&] {
      if (!sink_ || run.empty()) return;
      (*sink_)(run.data(), run.size());
      handed += run.size();
      run.clear();
    };
    const auto put = [&](const Entity* first, std::size_t count) {
      if (!sink_) return static_cast<void>(out.insert(out.end(), first, first + count));
      (*sink_)(first, count);
      handed += count;
    };
    const auto take = [&](DXFEntityChunks& chunks, std::size_t to) {
      if (!sink_) return chunks.MoveInto(to, out);
      chunks.HandOut(to, put);
    };
    for (std::size_t layer : listed_) {
      Target& target = layers_[layer];
      const std::size_t first = handed + out.size();
      std::size_t shape = 0;
      // The worker's entities read before the layer's insert number `inserts`.
      const auto putShapes = [&](std::size_t inserts) {
        for (; shape < target.shapesAt.size() && target.shapesAt[shape].second <= inserts;
             ++shape) {
          take(target.entities, target.shapesAt[shape].first);
          if (!sink_) {
            target.shapes.Next([&out](const Entity* first, std::size_t count) {
              out.insert(out.end(), first, first + count);
            });
          } else {
            target.shapes.Next(put);
          }
        }
      };
      // Each insert is let go once placed: the list grows as the inserts shrink, instead of
      // holding them all beside the whole drawing at the end.
      const std::size_t inserts = target.inserts.size();
      for (std::size_t i = 0; i < inserts; ++i) {
        {
          const auto& [position, insert] = target.inserts.front();
          putShapes(i);
          take(target.entities, position);
          if (!stoppedByCount_ && !expander.tooManyPlacements && !refused_.count(insert.block) &&
              !expander.Expand(insert, out, made_, limits_.maxEntities))
            stoppedByCount_ = !expander.tooManyPlacements;
        }
        target.inserts.pop_front();
        flush();
        if (Cancelled()) return;
      }
      putShapes(inserts);
      take(target.entities, target.entities.size());
      result.layers.push_back({layerNames_[layer], true, first, handed + out.size()});
    }
    dropped_ += expander.dropped;
    deepBlocks_ = deepBlocks_ || expander.tooDeep;
    tooManyPlacements_ = expander.tooManyPlacements;
    selfInserting_ = expander.selfInserting;
    for (const auto& [type, count] : expander.skipped) skipped_[type] += count;
  }

  void Warn(DXFReadResult& result) const {
    result.warnings = refusals_;
    // Handed to a sink, the entities are counted by the layers' ranges, not the empty list.
    const std::size_t read =
        result.layers.empty() ? result.entities.size() : result.layers.back().last;
    if (stoppedByCount_)
      result.warnings.push_back(
          "The drawing makes more than " + std::to_string(limits_.maxEntities) +
          " lines and arcs; reading stopped there and " +
          (read == 0 ? std::string("nothing was read before it.")
                     : "the " + std::to_string(read) + " read before it are kept."));
    if (tooManyPlacements_)
      result.warnings.push_back(
          "Blocks that insert each other would take too long to place; placing stopped there "
          "and " +
          (read == 0 ? std::string("nothing was placed before it.")
                     : "the " + std::to_string(read) + " lines and arcs made before it are kept."));
    if (deepBlocks_)
      result.warnings.push_back("Blocks nested more than " + std::to_string(limits_.maxBlockDepth) +
                                " levels deep were not expanded further.");
    for (const std::string& name : selfInserting_)
      result.warnings.push_back("Block \"" + name +
                                "\" inserts itself; those inserts were left out.");
    if (dropped_)
      result.warnings.push_back(std::to_string(dropped_) +
                                " entities with coordinates too large to hold were left out.");
    result.badNumbers = numbers_.bad;
    for (const auto& [type, count] : skipped_) result.skipped.emplace_back(type, count);
    std::stable_sort(result.skipped.begin(), result.skipped.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
  }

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
      Begin(v, pair.kind, value);
      return;
    }
    const DXFKind kind = v.pending.kind;
    if (code == 8) {
      if (!v.blocks && kind != DXFKind::kVertex) {
        // Vertices belong to their polyline's layer.
        v.layer = LayerIndex(value);
        if (kind == DXFKind::kPolyline) v.polyline.layer = v.layer;
      }
      return;
    }
    if (kind == DXFKind::kBlock) {
      if (!v.blocks) return;
      DXFBlock& block = blocks_.back();
      if (code == 2) block.name = DXFUpperTrimmed(value);
      if (code == 10) block.base.x = numbers_(value);
      if (code == 20) block.base.y = numbers_(value);
      return;
    }
    TakeEntityGroup(v, code, value);
  }

  void TakeEntityGroup(View& v, int code, std::string_view value) {
    TakeGroup(v.pending, v.polyline, code, value, numbers_);
    // Points are kept until the entity ends: one with more than the bound allows stops the
    // reading before they fill the memory.
    if (code == 10 || code == 11) {
      const DXFPending& p = v.pending;
      Room(p.vertices.size() + p.spline.controls.size() + p.spline.fits.size());
    }
  }

  std::size_t LayerIndex(std::string_view value) {
    // Most drawings have a few layers named the same way every time: find the raw text among
    // those seen before upper-casing and allocating anything.
    const std::string_view raw = TrimDXF(value);
    // Names like "Layer1" and "Layer2" differ at the end: looked at first.
    for (const auto& [seen, index] : rawLayers_)
      if (seen.size() == raw.size() && (raw.empty() || seen.back() == raw.back()) && seen == raw)
        return index;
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

  // Whether `more` entities fit under the bound beside all the worker may still make. Near the
  // bound what the worker made must be known: it was read first. What it has finished is
  // counted first, then its batches one at a time in the order it takes them, until there is
  // room: waiting for all of them would leave it idle while the reader catches up, over and
  // over on a drawing of many curves.
  bool Fits(std::size_t more) {
    if (made_ + shapeBound_ + more <= limits_.maxEntities) return true;
    CountFinishedShapes();
    while (made_ + shapeBound_ + more > limits_.maxEntities)
      if (!CountFirstShapes()) return false;
    return true;
  }

  bool Room(std::size_t more) {
    if (Fits(more)) return true;
    CountShapes();
    if (made_ + more <= limits_.maxEntities) return true;
    stopped_ = stoppedByCount_ = true;
    return false;
  }

  void Add(View& v, const Entity& e, std::size_t layer) {
    if (!IsFinite(e)) {
      ++dropped_;
      return;
    }
    if (!Room(1)) return;
    ++made_;
    if (v.blocks) {
      blocks_.back().entities.push_back(e);
    } else {
      layers_[layer].entities.push_back(e);
    }
  }

  void AddAll(View& v, std::size_t layer) {
    for (const Entity& e : scratch_) Add(v, e, layer);
    scratch_.clear();
  }

  void Begin(View& v, DXFKind kind, std::string_view value) {
    v.pending.Reset(kind);
    if (v.polyline.open && kind != DXFKind::kVertex && kind != DXFKind::kSeqEnd) EndPolyline(v);
    switch (kind) {
      case DXFKind::kPolyline: {
        std::vector<Point> vertices = std::move(v.polyline.vertices);
        std::vector<double> bulges = std::move(v.polyline.bulges);
        vertices.clear();
        bulges.clear();
        v.polyline = DXFPolyline{};
        v.polyline.open = true;
        v.polyline.layer = v.layer;
        v.polyline.vertices = std::move(vertices);
        v.polyline.bulges = std::move(bulges);
        break;
      }
      case DXFKind::kSeqEnd:
        if (v.polyline.open) EndPolyline(v);
        break;
      case DXFKind::kBlock:
        if (v.blocks) blocks_.emplace_back();
        break;
      case DXFKind::kOther: {
        std::string type = DXFUpperTrimmed(value);
        if (type.empty() || type.size() > kMaxTypeName) break;
        if (!v.blocks) {
          ++skipped_[type];
        } else if (blocks_.size() > 1) {
          ++blocks_.back().skipped[type];
        }
        break;
      }
      default:
        break;
    }
  }

  // The end of an entity: at the next one, at the end of its section or of the file.
  void Complete(View& v) {
    DXFPending& p = v.pending;
    switch (p.kind) {
      case DXFKind::kLine:
        // The common case, without the detour through the scratch list.
        if (p.p10 != p.p11) Add(v, MakeLine(p.p10, p.p11), v.layer);
        break;
      case DXFKind::kSpline:
        if (!v.blocks && Defer(v)) break;
        if (v.blocks) {
          // Kept as a curve, flattened where it is inserted.
          if (std::optional<NurbsCurve> curve = SplineCurve(p.spline)) {
            DXFBlock& block = blocks_.back();
            block.curves.emplace_back(block.entities.size(), std::move(*curve));
          }
          break;
        }
        ConvertEntity(p, scratch_);
        AddAll(v, v.layer);
        break;
      case DXFKind::kEllipse:
        if (!v.blocks && Defer(v)) break;
        ConvertEntity(p, scratch_);
        AddAll(v, v.layer);
        break;
      case DXFKind::kPoint:
      case DXFKind::kCircle:
      case DXFKind::kArc:
      case DXFKind::kLwPolyline:
        ConvertEntity(p, scratch_);
        AddAll(v, v.layer);
        break;
      case DXFKind::kVertex:
        if (v.polyline.open && !((p.flags & kFaceRecordFlag) && !(p.flags & kMeshVertexFlag))) {
          v.polyline.vertices.push_back(p.p10);
          v.polyline.bulges.push_back(p.g42);
          Room(v.polyline.vertices.size());
        }
        break;
      case DXFKind::kInsert:
        if (p.named) PlaceInsert(v, p.insert);
        break;
      default:
        break;
    }
    p.kind = DXFKind::kNone;
  }

  void CompleteAll(View& v) {
    Complete(v);
    if (v.polyline.open) EndPolyline(v);
  }

  void EndPolyline(View& v) {
    v.polyline.open = false;
    ConvertPolyline(v.polyline, scratch_);
    AddAll(v, v.polyline.layer);
  }

  // With one core the worker would only take turns with the reader.
  inline static const bool kSecondCore = std::thread::hardware_concurrency() != 1;

  // Hands the pending entity to the worker when all it can make fits under the entity bound
  // beside all the worker may still make; false when it is to be converted here.
  bool Defer(View& v) {
    const std::size_t bound = DXFShapeBound(v.pending);
    if (bound == 0 || !kSecondCore) return false;
    if (!Fits(bound)) {
      CountShapes();
      return false;
    }
    Target& target = layers_[v.layer];
    target.shapesAt.emplace_back(target.entities.size(), target.inserts.size());
    target.shapes.Add(v.pending, bound, worker_);
    v.pending.kind = DXFKind::kNone;
    if (target.shapesCounted) {
      target.shapesCounted = false;
      uncounted_.push_back(v.layer);
    }
    shapeBound_ += bound;
    return true;
  }

  // Waits for the worker's entities and counts them with the rest.
  void CountShapes() {
    const std::size_t before = made_;
    for (std::size_t layer : uncounted_) {
      shapeBound_ -= layers_[layer].shapes.Count(worker_, made_, dropped_);
      layers_[layer].shapesCounted = true;
    }
    uncounted_.clear();
    shapeEntities_ += made_ - before;
  }

  // Waits for the batch the worker took first of those not counted, the one it finishes first,
  // and counts it; false when none is with the worker.
  bool CountFirstShapes() {
    DXFShapeQueue* first = nullptr;
    std::uint64_t firstSubmitted = ~std::uint64_t{0};
    for (std::size_t layer : uncounted_) {
      const std::uint64_t submitted = layers_[layer].shapes.FirstSubmitted();
      if (submitted < firstSubmitted) {
        firstSubmitted = submitted;
        first = &layers_[layer].shapes;
      }
    }
    if (!first) return false;
    const std::size_t before = made_;
    shapeBound_ -= first->CountFirst(worker_, made_, dropped_);
    shapeEntities_ += made_ - before;
    return true;
  }

  // Counts what the worker has finished, without waiting for the rest.
  void CountFinishedShapes() {
    const std::size_t before = made_;
    for (std::size_t layer : uncounted_)
      shapeBound_ -= layers_[layer].shapes.CountDone(worker_, made_, dropped_);
    shapeEntities_ += made_ - before;
  }

  void PlaceInsert(View& v, const DXFInsert& insert) {
    if (v.blocks) {
      DXFBlock& block = blocks_.back();
      block.inserts.emplace_back(block.entities.size(), insert);
    } else {
      Target& layer = layers_[v.layer];
      layer.inserts.emplace_back(layer.entities.size(), insert);
    }
  }

  const DXFLimits limits_;
  DXFReadControl* control_;
  const DXFEntitySink* sink_;
  View blocksView_;
  View entitiesView_;
  std::vector<DXFBlock> blocks_;
  std::vector<Target> layers_;
  std::vector<std::string> layerNames_;
  std::unordered_map<std::string, std::size_t> layerIndex_;
  std::vector<std::size_t> listed_;  // layers in order of first appearance
  bool layerZeroListed_ = false;
  static constexpr std::size_t kRawLayersKept = 64;
  // Insert counts stop growing here, far above any bound.
  static constexpr std::uint64_t kCountCap = std::uint64_t{1} << 62;
  std::vector<std::pair<std::string, std::size_t>> rawLayers_;
  EntityList scratch_;  // what the entity being completed makes
  DXFNumbers numbers_;
  std::map<std::string, std::uint64_t> skipped_;
  std::set<std::string> refused_;
  std::vector<std::string> refusals_;
  std::set<std::string> selfInserting_;
  std::size_t made_ = 0;
  std::uint64_t dropped_ = 0;
  bool stopped_ = false;
  bool stoppedByCount_ = false;
  bool tooManyPlacements_ = false;
  bool deepBlocks_ = false;
  std::size_t shapeBound_ = 0;
  std::size_t shapeEntities_ = 0;       // what the worker made, counted          // the most the
                                        // worker's uncounted entities can be
  std::vector<std::size_t> uncounted_;  // layers with entities handed to the worker, uncounted
  // Last, so that it stops before the batches it works on are freed.
  DXFShapeWorker worker_;
};

// Reads pairs from the lines: a code line (blank ones skipped) and its value line.
DXFReadResult ReadLines(DXFLineSource& source, DXFReadControl* control, const DXFLimits& limits,
                        const DXFEntitySink* sink = nullptr) {
  DXFReadResult result;
  auto reader = std::make_unique<Reader>(limits, control, sink);
  std::uint64_t pairs = 0;
  for (;;) {
    int code = 0;
    bool ok = false;
    std::string_view value;
    const DXFLineSource::Group group = source.NextPair(code, ok, value);
    if (group == DXFLineSource::Group::kNone) break;
    if (!ok) reader->CountBadCode();
    if (group != DXFLineSource::Group::kPair) break;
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

// UTF-16 text starts with its byte-order mark.
bool IsWideText(std::string_view start) {
  return start.size() >= 2 &&
         ((start[0] == '\xff' && start[1] == '\xfe') || (start[0] == '\xfe' && start[1] == '\xff'));
}

bool FirstLineSaysBinary(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  const std::string line = DXFUpperTrimmed(text.substr(0, end));
  return line.find("BINARY") != std::string::npos;
}

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// A stream over a regular file of at most `limit` bytes; null with `error` set otherwise.
std::unique_ptr<std::FILE, FileCloser> OpenStream(const std::string& path, std::uint64_t limit,
                                                  std::string* error) {
  const int fd = OpenFileForReading(path, limit, error);
  if (fd < 0) return nullptr;
  std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "rb"));
  if (!file) ::close(fd);
  return file;
}

DXFReadResult ReadFile(const std::string& path, DXFReadControl* control, const DXFLimits& limits,
                       const DXFEntitySink* sink) {
  DXFReadResult result;
  errno = 0;
  std::string refusal;
  std::unique_ptr<std::FILE, FileCloser> file = OpenStream(path, limits.maxBytes, &refusal);
  if (!file) {
    const int error = errno;
    result.status = error == ENOENT ? DXFReadStatus::kMissing : DXFReadStatus::kUnreadable;
    result.error = error == ENOENT ? std::strerror(error) : refusal;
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
  return ReadLines(source, control, limits, sink);
}

}  // namespace

bool IsBinaryDXF(const std::string& path) {
  if (path.empty()) return false;
  std::unique_ptr<std::FILE, FileCloser> file = OpenStream(path, kDefaultReadLimit, nullptr);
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
  return ReadFile(path, control, limits, nullptr);
}

DXFReadResult ReadDXFFile(const std::string& path, const DXFEntitySink& sink,
                          DXFReadControl* control, const DXFLimits& limits) {
  return ReadFile(path, control, limits, &sink);
}

std::string DXFSkippedSummary(const DXFReadResult& result) {
  std::string text;
  for (const auto& [type, count] : result.skipped)
    text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + type;
  return text.empty() ? text : text + " skipped";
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
  return ReadLines(source, nullptr, limits);
}

}  // namespace quillane
