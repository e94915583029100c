// The static box tree of the crossing searches.
#include "processing/box_index.h"

#include <algorithm>
#include <cmath>

namespace quillane {
namespace {

// Few enough boxes that testing them one by one beats descending further.
constexpr std::uint32_t kLeafSize = 8;

bool IsFiniteBox(const Box& box) {
  return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.max.x) &&
         std::isfinite(box.max.y);
}

}  // namespace

bool BoxesOverlap(const Box& a, const Box& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

BoxIndex::BoxIndex(const std::vector<Box>& boxes) : boxes_(boxes) {
  order_.reserve(boxes.size());
  for (std::size_t id = 0; id < boxes.size(); ++id) {
    if (IsFiniteBox(boxes[id])) order_.push_back(static_cast<std::uint32_t>(id));
  }
  if (order_.empty()) return;
  nodes_.reserve(2 * order_.size() / kLeafSize + 2);
  Build(0, static_cast<std::uint32_t>(order_.size()));
}

// Splits at the median centre along the longer side of the range's box; the first child is
// stored right after its parent, so only the second needs a link.
std::uint32_t BoxIndex::Build(std::uint32_t begin, std::uint32_t end) {
  const auto at = static_cast<std::uint32_t>(nodes_.size());
  nodes_.push_back({});
  Node node;
  node.begin = begin;
  node.end = end;
  node.box = boxes_[order_[begin]];
  for (std::uint32_t k = begin; k < end; ++k) {
    const Box& b = boxes_[order_[k]];
    WidenBox(node.box, b.min);
    WidenBox(node.box, b.max);
    node.maxId = std::max(node.maxId, order_[k]);
  }
  if (end - begin > kLeafSize) {
    const bool alongX = node.box.max.x - node.box.min.x >= node.box.max.y - node.box.min.y;
    const auto centre = [&](std::uint32_t id) {
      const Box& b = boxes_[id];
      return alongX ? b.min.x + b.max.x : b.min.y + b.max.y;
    };
    const std::uint32_t middle = begin + (end - begin) / 2;
    std::nth_element(order_.begin() + begin, order_.begin() + middle, order_.begin() + end,
                     [&](std::uint32_t a, std::uint32_t b) { return centre(a) < centre(b); });
    Build(begin, middle);
    node.right = Build(middle, end);
  }
  nodes_[at] = node;
  return at;
}

}  // namespace quillane
