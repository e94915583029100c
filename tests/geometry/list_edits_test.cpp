// Deleting ranges and selected entries by 1-based position.
#include "geometry/list_edits.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillane {
namespace {

// Entries numbered by their start x (1, 2, 3, …), selected where the mask says so.
EntityList Numbered(int count, const std::vector<int>& selected = {}) {
  EntityList list;
  for (int i = 1; i <= count; ++i) list.push_back(MakeLine({double(i), 0}, {double(i), 1}));
  for (int s : selected) list[s - 1].selected = true;
  return list;
}

std::vector<int> Numbers(const EntityList& list) {
  std::vector<int> numbers;
  for (const Entity& e : list) numbers.push_back(static_cast<int>(e.start.x));
  return numbers;
}

struct RangeCase {
  int count;
  std::vector<int> selected;
  std::ptrdiff_t first, last;
  std::vector<int> range;    // DeleteRange leaves these
  std::vector<int> inRange;  // DeleteSelectedInRange leaves these
};

class DeleteRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(DeleteRangeTest, RemovesByPositionAndClampsToTheList) {
  const RangeCase& c = GetParam();
  EntityList all = Numbered(c.count, c.selected);
  EXPECT_EQ(DeleteRange(all, c.first, c.last), c.count - c.range.size());
  EXPECT_EQ(Numbers(all), c.range);

  EntityList selected = Numbered(c.count, c.selected);
  EXPECT_EQ(DeleteSelectedInRange(selected, c.first, c.last), c.count - c.inRange.size());
  EXPECT_EQ(Numbers(selected), c.inRange);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeleteRangeTest,
    testing::Values(RangeCase{6, {4}, 3, 5, {1, 2, 6}, {1, 2, 3, 5, 6}},
                    RangeCase{6, {6}, 4, 6, {1, 2, 3}, {1, 2, 3, 4, 5}},  // up to the last
                    RangeCase{4, {2, 4}, 0, 99, {}, {1, 3}},              // clamped both ways
                    RangeCase{4, {2, 4}, 3, 4, {1, 2}, {1, 2, 3}},        // 2 outside the range
                    RangeCase{4, {2}, 3, 2, {1, 2, 3, 4}, {1, 2, 3, 4}},  // empty range
                    RangeCase{3, {1, 2, 3}, 2, 2, {1, 3}, {1, 3}}, RangeCase{0, {}, 1, 3, {}, {}}));

TEST(DeleteSelectedTest, RemovesEverySelectedEntryKeepingOrder) {
  EntityList list = Numbered(5, {1, 3, 4});
  EXPECT_EQ(DeleteSelected(list), 3u);
  EXPECT_EQ(Numbers(list), (std::vector<int>{2, 5}));
  EXPECT_EQ(DeleteSelected(list), 0u);
}

}  // namespace
}  // namespace quillane
