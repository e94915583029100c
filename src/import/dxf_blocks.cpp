// Counting and expanding block inserts.
#include "import/dxf_blocks.h"

#include <algorithm>
#include <cmath>

namespace quillane {
namespace {

// Counts stop growing here: far above any bound, far below overflow.
constexpr std::uint64_t kCountCap = std::uint64_t{1} << 62;

// Expects a to be at most kCountCap; b is clamped too, so the sum stays at most 2^63 and cannot
// wrap, and the cap plus 5 comes back as the cap.
std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
  return std::min(kCountCap, a + std::min(b, kCountCap));
}

std::uint64_t SaturatingTimes(std::uint64_t a, std::uint64_t b) {
  // Zero answers first, which also keeps the division below from dividing by zero; a product that
  // would pass the cap is caught by a > cap / b before multiplying.
  if (a == 0 || b == 0) return 0;
  return a > kCountCap / b ? kCountCap : a * b;
}

// Placements a drawing may take for each entity the bound allows: a real drawing takes about one
// per block it places, each making an entity or more.
constexpr std::uint64_t kPlacementsPerEntity = 2;

// A MINSERT's rows and columns; a plain INSERT (or a damaged count) is one cell.
std::uint64_t Cells(long long count) {
  // Zero, negative and one all give a single cell, so a damaged MINSERT is placed once rather than
  // never.
  return count > 1 ? static_cast<std::uint64_t>(count) : 1;
}

// Pieces made at the origin, moved where the map puts them.
void AppendMoved(const EntityList& pieces, const DXFMap& map, EntityList& out) {
  // Only the map's translation is applied here; the linear part was applied when the pieces were
  // made at the origin.
  for (Entity piece : pieces) {
    piece.start = {piece.start.x + map.e, piece.start.y + map.f};
    piece.end = {piece.end.x + map.e, piece.end.y + map.f};
    if (piece.IsArc()) piece.center = {piece.center.x + map.e, piece.center.y + map.f};
    out.push_back(piece);
  }
}

// The centre is checked for every kind, so a line whose centre field is not finite is dropped too.
bool IsFinite(const Entity& e) {
  return std::isfinite(e.start.x) && std::isfinite(e.start.y) && std::isfinite(e.end.x) &&
         std::isfinite(e.end.y) && std::isfinite(e.center.x) && std::isfinite(e.center.y);
}

}  // namespace

DXFBlockExpander::DXFBlockExpander(const std::vector<DXFBlock>& blocks, int maxDepth)
    : blocks_(blocks),
      maxDepth_(maxDepth),
      counts_(blocks.size(), 0),
      state_(blocks.size(), 0),
      open_(blocks.size(), false),
      draws_(blocks.size(), false),
      quiet_(blocks.size()),
      quietState_(blocks.size(), 0) {
  // A name may belong to several blocks; every index is kept, and each use of the name places all
  // of them.
  for (std::size_t i = 0; i < blocks.size(); ++i) byName_[blocks[i].name].push_back(i);
  // Place reads draws_ to choose between expanding a block and only summarising it, so this runs
  // before any expansion.
  FindDrawingBlocks();
}

void DXFBlockExpander::FindDrawingBlocks() {
  // Backwards from the blocks with entities of their own, by name, so that many blocks sharing
  // a name cost no more than one.
  std::unordered_map<std::string, std::vector<std::size_t>> insertedBy;
  // Reverse edges: for each inserted name, the blocks that insert it, one entry per insert.
  for (std::size_t i = 0; i < blocks_.size(); ++i)
    for (const auto& [position, insert] : blocks_[i].inserts) insertedBy[insert.block].push_back(i);
  std::vector<std::size_t> todo;
  // Seeds: blocks with an entity or spline of their own draw.
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    if (blocks_[i].entities.empty() && blocks_[i].curves.empty()) continue;
    draws_[i] = true;
    todo.push_back(i);
  }
  std::set<std::string> namesDone;
  while (!todo.empty()) {
    const std::string& name = blocks_[todo.back()].name;
    todo.pop_back();
    // A name already walked is skipped, so blocks sharing a name, or inserting each other in a
    // cycle, end the walk.
    if (!namesDone.insert(name).second) continue;
    const auto found = insertedBy.find(name);
    if (found == insertedBy.end()) continue;
    // A block that inserts a drawing block draws too, even with nothing of its own.
    for (std::size_t i : found->second) {
      if (draws_[i]) continue;
      draws_[i] = true;
      todo.push_back(i);
    }
  }
}

// Memoized totals, for a block, of the skipped records in its whole insert tree and how many
// levels that tree goes down. State 0 is unvisited, 1 in progress, 2 done.
const DXFBlockExpander::Quiet& DXFBlockExpander::QuietOf(std::size_t block) {
  Quiet& quiet = quiet_[block];
  if (quietState_[block] != 0) return quiet;
  quietState_[block] = 1;
  quiet.skipped = blocks_[block].skipped;
  for (const auto& [position, insert] : blocks_[block].inserts) {
    const std::uint64_t cells = SaturatingTimes(Cells(insert.rows), Cells(insert.columns));
    for (std::size_t b : Named(insert.block)) {
      // A block in progress is on the current path: a cycle, recorded by name and not followed.
      if (quietState_[b] == 1) {
        selfInserting.insert(insert.block);
        continue;
      }
      const Quiet& inner = QuietOf(b);
      for (const auto& [type, count] : inner.skipped)
        quiet.skipped[type] = SaturatingAdd(quiet.skipped[type], SaturatingTimes(count, cells));
      quiet.levels = std::max(quiet.levels, inner.levels);
    }
  }
  // A block with no inserts has one level, and each nesting adds one: a block inserting such a
  // leaf has two.
  ++quiet.levels;
  quietState_[block] = 2;
  return quiet;
}

// Stands in for placing a block that draws nothing: its skipped counts are added once per cell of
// the insert.
void DXFBlockExpander::Summarise(std::size_t block, const DXFInsert& insert, int depth) {
  const Quiet& quiet = QuietOf(block);
  const std::uint64_t cells = SaturatingTimes(Cells(insert.rows), Cells(insert.columns));
  for (const auto& [type, count] : quiet.skipped)
    skipped[type] = SaturatingAdd(skipped[type], SaturatingTimes(count, cells));
  // The deepest block reached sits at depth + levels − 1; depth 3 with two levels reaches 4, too
  // deep when maxDepth_ is 3.
  if (depth + quiet.levels - 1 > maxDepth_) tooDeep = true;
}

const std::vector<std::size_t>& DXFBlockExpander::Named(const std::string& name) const {
  // Unknown names give an empty list, so an insert of a missing block places and counts nothing.
  static const std::vector<std::size_t> kNone;
  const auto found = byName_.find(name);
  return found == byName_.end() ? kNone : found->second;
}

// Entities one insert would make before non-finite drops and the bound: the sum over the blocks of
// the name, times rows, times columns, saturating at the cap.
std::uint64_t DXFBlockExpander::Count(const DXFInsert& insert) {
  std::uint64_t one = 0;
  for (std::size_t b : Named(insert.block)) one = SaturatingAdd(one, CountBlock(b, 1));
  return SaturatingTimes(SaturatingTimes(one, Cells(insert.rows)), Cells(insert.columns));
}

// Same states as QuietOf: 1 marks a block on the current path so a cycle adds zero, and 2 returns
// the memoized count.
std::uint64_t DXFBlockExpander::CountBlock(std::size_t block, int depth) {
  // Levels the expansion will not place, and a block inserting itself, add nothing.
  if (depth > maxDepth_ || state_[block] == 1) return 0;
  if (state_[block] == 2) return counts_[block];
  state_[block] = 1;
  // A spline makes one piece at least.
  std::uint64_t count = blocks_[block].entities.size() + blocks_[block].curves.size();
  for (const auto& [position, insert] : blocks_[block].inserts) {
    std::uint64_t one = 0;
    for (std::size_t b : Named(insert.block)) one = SaturatingAdd(one, CountBlock(b, depth + 1));
    count = SaturatingAdd(
        count, SaturatingTimes(SaturatingTimes(one, Cells(insert.rows)), Cells(insert.columns)));
  }
  state_[block] = 2;
  counts_[block] = count;
  return count;
}

// Places one top-level insert at depth 1 under the identity map; made is written back even when
// the expansion stopped early, and the answer is false once the bound or the placement limit was
// hit.
bool DXFBlockExpander::Expand(const DXFInsert& insert, EntityList& out, std::size_t& made,
                              std::size_t bound) {
  Frame frame{made, bound, out};
  const bool whole = Place(insert, DXFMap{}, 1, frame);
  made = frame.made;
  return whole;
}

bool DXFBlockExpander::Place(const DXFInsert& insert, const DXFMap& outer, int depth,
                             Frame& frame) {
  for (std::size_t b : Named(insert.block)) {
    // Too deep: flagged, and nothing of this block is placed.
    if (depth > maxDepth_) {
      tooDeep = true;
      continue;
    }
    // open_ marks blocks on the current expansion path; placing one again would recurse without
    // end.
    if (open_[b]) {
      selfInserting.insert(insert.block);
      continue;
    }
    if (!draws_[b]) {
      Summarise(b, insert, depth);
      continue;
    }
    DXFInsertPlacement placement;
    placement.base = blocks_[b].base;
    placement.at = insert.at;
    placement.xScale = insert.xScale;
    placement.yScale = insert.yScale;
    placement.rotationDegrees = insert.rotation;
    placement.extrusion = insert.extrusion;
    placement.elevation = insert.elevation;
    for (std::uint64_t row = 0; row < Cells(insert.rows); ++row) {
      for (std::uint64_t column = 0; column < Cells(insert.columns); ++column) {
        // Cell offset: with column spacing 10 and row spacing 5, row 2 column 1 sits at (10, 10).
        placement.cell = {static_cast<double>(column) * insert.columnSpacing,
                          static_cast<double>(row) * insert.rowSpacing};
        // The cell's own map is followed by the outer one, so maps compose down the tree; the
        // first failure ends every remaining cell and block.
        if (!ExpandBlock(b, InsertMap(placement).Then(outer), depth, frame)) return false;
      }
    }
  }
  return true;
}

// Compacts out from `from` on in place: non-finite entities are counted and dropped, each kept one
// counts against the bound, and all past the bound is cut off. With bound 10, made 9 and three new
// finite pieces, one is kept, made becomes 10 and the answer is false.
bool DXFBlockExpander::Keep(Frame& frame, std::size_t from) {
  std::size_t kept = from;
  bool room = true;
  for (std::size_t k = from; k < frame.out.size(); ++k) {
    if (!IsFinite(frame.out[k])) {
      ++dropped;
      continue;
    }
    if (frame.made >= frame.bound) {
      room = false;
      break;
    }
    frame.out[kept++] = frame.out[k];
    ++frame.made;
  }
  frame.out.resize(kept);
  return room;
}

// Caches pieces per source address and linear part of the map, ignoring translation, since pieces
// are made at the origin and moved by AppendMoved; up to kShapesKept maps per source, replaced in
// turn.
template <typename Make>
const DXFBlockExpander::Reshaped& DXFBlockExpander::Reshape(const void* key, const DXFMap& map,
                                                            Make&& make) {
  Reshapes& kept = reshaped_[key];
  for (const Reshaped& shape : kept.shapes)
    if (shape.made && shape.a == map.a && shape.b == map.b && shape.c == map.c && shape.d == map.d)
      return shape;
  Reshaped& shape = kept.shapes[kept.next];
  kept.next = (kept.next + 1) % kShapesKept;
  shape.a = map.a, shape.b = map.b, shape.c = map.c, shape.d = map.d;
  shape.made = true;
  shape.pieces.clear();
  shape.whole = make(DXFMap{map.a, map.b, map.c, map.d, 0.0, 0.0}, shape.pieces);
  return shape;
}

bool DXFBlockExpander::ExpandBlock(std::size_t block, const DXFMap& map, int depth, Frame& frame) {
  // Counts placements over the whole expander, so placements that make little or nothing still end
  // the expansion past kPlacementsPerEntity times the bound.
  if (++placements_ > kPlacementsPerEntity * frame.bound) {
    tooManyPlacements = true;
    return false;
  }
  const DXFBlock& b = blocks_[block];
  for (const auto& [type, count] : b.skipped) skipped[type] += count;
  // open_ is cleared again below on every path from here on, failures included.
  open_[block] = true;
  const auto place = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const std::size_t before = frame.out.size();
      const Entity& e = b.entities[i];
      // An arc under a map that does not keep circles is rebuilt once per linear part and reused;
      // a rebuild that was not whole counts as dropped at every placement.
      if (e.IsArc() && !map.KeepsCircles()) {
        const Reshaped& shape = Reshape(&e, map, [&e](const DXFMap& turn, EntityList& pieces) {
          return AppendMapped(e, turn, pieces);
        });
        if (!shape.whole) ++dropped;
        AppendMoved(shape.pieces, map, frame.out);
      } else if (!AppendMapped(e, map, frame.out)) {
        ++dropped;
      }
      // Checked after each entity, so the bound stops expansion between entities.
      if (!Keep(frame, before)) return false;
    }
    return true;
  };
  const auto curve = [&](const NurbsCurve& c) {
    const std::size_t before = frame.out.size();
    // Pieces converted once at block size are reused only when the map keeps circles and does not
    // enlarge areas; otherwise the control points are mapped first and the curve is converted at
    // its mapped shape.
    if (map.KeepsCircles() && std::fabs(map.Determinant()) <= 1.0) {
      auto [found, added] = pieces_.try_emplace(&c);
      if (added) AppendCurve(c, found->second);
      for (const Entity& piece : found->second)
        if (!AppendMapped(piece, map, frame.out)) ++dropped;
    } else {
      const Reshaped& shape = Reshape(&c, map, [&c](const DXFMap& turn, EntityList& pieces) {
        NurbsCurve mapped = c;
        for (Point& p : mapped.points) p = turn(p);
        AppendCurve(mapped, pieces);
        return true;
      });
      AppendMoved(shape.pieces, map, frame.out);
    }
    return Keep(frame, before);
  };
  // Inserts and splines stood between the entities: place all three in the order they were read.
  bool whole = true;
  std::size_t from = 0, nextInsert = 0, nextCurve = 0;
  while (whole && (nextInsert < b.inserts.size() || nextCurve < b.curves.size())) {
    // Positions are entity indexes the insert or spline stood before; a tie places the insert
    // first. An insert and a spline both at 2 give entities 0 and 1, the insert, the spline, then
    // entity 2 on.
    const bool insertFirst =
        nextCurve == b.curves.size() ||
        (nextInsert < b.inserts.size() && b.inserts[nextInsert].first <= b.curves[nextCurve].first);
    const std::size_t position =
        insertFirst ? b.inserts[nextInsert].first : b.curves[nextCurve].first;
    whole = place(from, position) &&
            (insertFirst ? Place(b.inserts[nextInsert++].second, map, depth + 1, frame)
                         : curve(b.curves[nextCurve++].second));
    from = position;
  }
  // Entities after the last insert or spline; skipped once a step failed.
  whole = whole && place(from, b.entities.size());
  open_[block] = false;
  return whole;
}

}  // namespace quillane
