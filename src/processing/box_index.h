// A static tree of bounding boxes for the crossing searches of offsetting: it answers "which
// boxes may touch this one" without testing every pair of pieces.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/primitives.h"

namespace quillane {

// Whether the two boxes share at least one point (edges count).
bool BoxesOverlap(const Box& a, const Box& b);

// Built once over boxes numbered by their position, then queried many times. The tree only prunes:
// callers run their own exact test on every id it hands out. A box with a non-finite coordinate
// is never handed out, since no exact test on such a piece can pass.
class BoxIndex {
 public:
  explicit BoxIndex(const std::vector<Box>& boxes);

  // Calls visit(id) once for every stored box that overlaps `box` and whose id exceeds `after`.
  template <class Visit>
  void ForEachOverlapping(const Box& box, std::size_t after, Visit&& visit) const {
    Walk(box, after + 1, visit);
  }

  // The same for every stored box that overlaps `box`.
  template <class Visit>
  void ForEachOverlapping(const Box& box, Visit&& visit) const {
    Walk(box, 0, visit);
  }

 private:
  struct Node {
    Box box;
    std::uint32_t begin = 0;  // range of order_ below this node
    std::uint32_t end = 0;
    std::uint32_t right = 0;  // second child; 0 for a leaf (the first child follows the node)
    std::uint32_t maxId = 0;  // the largest id below, to skip whole branches of earlier pieces
  };

  std::uint32_t Build(std::uint32_t begin, std::uint32_t end);

  template <class Visit>
  void Walk(const Box& box, std::size_t first, Visit& visit) const {
    if (nodes_.empty()) return;
    // Depth-first with both children pushed: never more than twice the depth (under 64 for any
    // list that fits in memory) waiting at once, so a fixed array spares an allocation a query.
    std::array<std::uint32_t, 128> stack;
    std::size_t top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const std::uint32_t at = stack[--top];
      const Node& node = nodes_[at];
      if (node.maxId < first || !BoxesOverlap(node.box, box)) continue;
      if (node.right == 0) {
        for (std::uint32_t k = node.begin; k < node.end; ++k) {
          const std::uint32_t id = order_[k];
          if (id >= first && BoxesOverlap(boxes_[id], box)) visit(static_cast<std::size_t>(id));
        }
        continue;
      }
      stack[top++] = node.right;
      stack[top++] = at + 1;
    }
  }

  std::vector<Box> boxes_;
  std::vector<std::uint32_t> order_;
  std::vector<Node> nodes_;
};

}  // namespace quillane
