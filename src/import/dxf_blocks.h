// Block definitions and their inserts: how many entities an insert will make (counted once per
// block, however deep the nesting), and the expansion itself, every level's placement composed
// into one map so that curves are flattened once, at their final shape.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "import/dxf_entities.h"
#include "model/entity.h"

namespace quillane {

struct DXFBlock {
  std::string name;
  Point base;
  EntityList entities;
  // The block's inserts and splines, each with the number of its entities read before it.
  std::vector<std::pair<std::size_t, DXFInsert>> inserts;
  std::vector<std::pair<std::size_t, NurbsCurve>> curves;
  // Entity types the reader does not draw, with how many of each the block holds.
  std::map<std::string, std::uint64_t> skipped;
};

class DXFBlockExpander {
 public:
  // The blocks must outlive the expander.
  DXFBlockExpander(const std::vector<DXFBlock>& blocks, int maxDepth);

  // How many lines and arcs the insert makes at least (arcs a non-uniform scale turns into
  // elliptic ones make more), saturating far above any bound.
  std::uint64_t Count(const DXFInsert& insert);

  // Appends the insert's entities in drawing coordinates, counting them in `made`; stops when
  // `made` reaches `bound`. Answers false when it stopped there.
  bool Expand(const DXFInsert& insert, EntityList& out, std::size_t& made, std::size_t bound);

  // What happened on the way, for the reader's warnings.
  bool tooDeep = false;
  std::set<std::string> selfInserting;
  std::uint64_t dropped = 0;  // non-finite or degenerate results left out
  std::map<std::string, std::uint64_t> skipped;
  // Blocks inserting each other under many names can ask for far more placements than they make
  // entities; placing stops after a few per entity the bound allows.
  bool tooManyPlacements = false;

 private:
  struct Frame {
    std::size_t made;
    std::size_t bound;
    EntityList& out;
  };
  // What a block that draws nothing, however it is reached, adds to the summary: its skipped
  // records with every insert's multiplicity, and how many levels deep its inserts go.
  struct Quiet {
    std::map<std::string, std::uint64_t> skipped;
    int levels = 0;
  };

  const std::vector<std::size_t>& Named(const std::string& name) const;
  void FindDrawingBlocks();
  const Quiet& QuietOf(std::size_t block);
  void Summarise(std::size_t block, const DXFInsert& insert, int depth);
  std::uint64_t CountBlock(std::size_t block, int depth);
  bool ExpandBlock(std::size_t block, const DXFMap& map, int depth, Frame& frame);
  bool Place(const DXFInsert& insert, const DXFMap& outer, int depth, Frame& frame);
  // Keeps the finite entities appended from `from` on, up to the bound; false at the bound.
  bool Keep(Frame& frame, std::size_t from);

  const std::vector<DXFBlock>& blocks_;
  int maxDepth_;
  std::unordered_map<std::string, std::vector<std::size_t>> byName_;
  std::vector<std::uint64_t> counts_;
  std::vector<std::uint8_t> state_;  // counting: 0 not yet, 1 under way, 2 done
  std::uint64_t placements_ = 0;
  std::vector<bool> open_;  // expanding: the block is among the levels being placed
  // Whether the block or any block it inserts, at any depth, has something to draw. Walking a
  // block that has not would cost as much as its inserts multiply out to, and make nothing:
  // a few hundred bytes of blocks inserting each other do that for minutes.
  std::vector<bool> draws_;
  std::vector<Quiet> quiet_;
  std::vector<std::uint8_t> quietState_;  // as state_, for quiet_
  // Each block spline's pieces at the block's own size: a map that turns, moves, mirrors or
  // shrinks carries them exactly and keeps them within the tolerance, so such inserts reuse them.
  std::unordered_map<const NurbsCurve*, EntityList> pieces_;
  // What a block's arc or spline becomes under the turning and scaling part of a map that does
  // not keep circles. A MINSERT's cells and the inserts nested in them differ from each other
  // only by a move, so one fit serves them all instead of one fit a cell; a few shapes are kept
  // for each, as blocks inserted into several others alternate between their maps.
  struct Reshaped {
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
    bool made = false;
    bool whole = false;  // false when the shape could not be made
    EntityList pieces;
  };
  static constexpr std::size_t kShapesKept = 4;
  struct Reshapes {
    Reshaped shapes[kShapesKept];
    std::size_t next = 0;  // the one to make again when none matches
  };
  template <typename Make>
  const Reshaped& Reshape(const void* key, const DXFMap& map, Make&& make);
  std::unordered_map<const void*, Reshapes> reshaped_;
};

}  // namespace quillane
