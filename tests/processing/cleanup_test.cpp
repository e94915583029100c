// The cleanup pass: zero-length and duplicate removal, re-chaining, colinear merging, the messages
// and the options taken from the preferences.
#include "processing/cleanup.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "geometry/tolerances.h"

namespace quillane {
namespace {

// Builds a line from (x1, y1) to (x2, y2). The chain is 0 unless given, which is what the unsorted
// inputs use.
Entity L(double x1, double y1, double x2, double y2, std::int32_t chain = 0) {
  return MakeLine({x1, y1}, {x2, y2}, chain);
}
// Builds a clockwise arc from start to end about center.
Entity Cw(Point start, Point end, Point center, std::int32_t chain = 0) {
  return MakeArc(EntityKind::kArcClockwise, start, end, center, chain);
}
Entity Ccw(Point start, Point end, Point center, std::int32_t chain = 0) {
  return MakeArc(EntityKind::kArcCounterClockwise, start, end, center, chain);
}

// Takes the switches in the order zero length, duplicates, re-chain, colinear. The tolerance stays
// at the CleanupOptions default.
CleanupOptions Only(bool zero, bool duplicates, bool rechain, bool colinear) {
  CleanupOptions options;
  options.removeZeroLengthObjects = zero;
  options.removeDuplicateObjects = duplicates;
  options.reChainGeometry = rechain;
  options.removeColinearObjects = colinear;
  return options;
}
const CleanupOptions kAll = Only(true, true, true, true);

// One table row: the input, the switches, and the exact list the cleanup must leave.
struct CleanupCase {
  std::string name;
  EntityList input;
  CleanupOptions options;
  EntityList expected;
};

// Lets gtest show the case name for a failing row.
void PrintTo(const CleanupCase& c, std::ostream* os) {
  *os << c.name;
}

class CleanupTableTest : public testing::TestWithParam<CleanupCase> {};

// Besides the list itself, the reported count must equal the size difference. The message must be
// the one CleanupMessage gives for that count, and no errors may be reported.
TEST_P(CleanupTableTest, LeavesExactlyTheExpectedEntities) {
  const CleanupCase& c = GetParam();
  EntityList list = c.input;
  const CleanupResult result = CleanupCharacter(list, c.options);
  EXPECT_EQ(list, c.expected);
  EXPECT_EQ(result.removed, c.input.size() - c.expected.size());
  EXPECT_EQ(result.message, CleanupMessage(result.removed));
  EXPECT_TRUE(result.errors.empty());
}

// kA and kB lie on the unit circle about kO, a quarter turn apart.
const Point kA{1, 0}, kB{0, 1}, kO{0, 0};

// Offsets of 0.0007 count as a repeat while an offset of exactly 0.001 does not, so the match is
// strict. An arc repeats when drawn backwards with the other sense, not when drawn the same way
// with the other sense. A centre 0.002 off keeps the arc, while one 0.0004 off does not. A line
// never repeats an arc. Of three copies the first survives, and the unrelated line keeps its
// place.
INSTANTIATE_TEST_SUITE_P(
    Duplicates, CleanupTableTest,
    testing::Values(
        CleanupCase{"LineDrawnBothWays", {L(0, 0, 5, 0), L(5, 0, 0, 0)}, kAll, {L(0, 0, 5, 0)}},
        CleanupCase{"LineRepeatWithinCoincidence",
                    {L(0, 0, 5, 5), L(0.0007, 0, 5, 5.0007)},
                    Only(false, true, false, false),
                    {L(0, 0, 5, 5)}},
        CleanupCase{"LineAtCoincidenceStays",
                    {L(0, 0, 5, 5), L(0.001, 0, 5, 5)},
                    Only(false, true, false, false),
                    {L(0, 0, 5, 5), L(0.001, 0, 5, 5)}},
        CleanupCase{"ArcBackwardsOfOtherKind",
                    {Cw(kA, kB, kO), Ccw(kB, kA, kO)},
                    Only(false, true, false, false),
                    {Cw(kA, kB, kO)}},
        CleanupCase{"ArcSameWayOtherKindIsAnotherArc",
                    {Cw(kA, kB, kO), Ccw(kA, kB, kO)},
                    Only(false, true, false, false),
                    {Cw(kA, kB, kO), Ccw(kA, kB, kO)}},
        CleanupCase{"ArcCentreTwoThousandthsAwayStays",
                    {Cw(kA, kB, kO), Ccw(kB, kA, {0.002, 0})},
                    Only(false, true, false, false),
                    {Cw(kA, kB, kO), Ccw(kB, kA, {0.002, 0})}},
        CleanupCase{"FullCircleRepeated",
                    {Cw({2, 0}, {2, 0}, kO), L(0, 0, 1, 1), Cw({2, 0}, {2, 0}, {0.0004, 0})},
                    Only(false, true, false, false),
                    {Cw({2, 0}, {2, 0}, kO), L(0, 0, 1, 1)}},
        CleanupCase{"LineAndArcNeverRepeat",
                    {Cw(kA, kA, kO), L(1, 0, 1, 0.0000001)},
                    Only(false, true, false, false),
                    {Cw(kA, kA, kO), L(1, 0, 1, 0.0000001)}},
        // A piece marked as zero length still counts as the earlier partner of a repeat.
        CleanupCase{"ZeroLengthPieceStillMarksItsRepeat",
                    {L(0, 0, 0.0005, 0), L(0, 0, 0.0014, 0)},
                    Only(true, true, false, false),
                    {}},
        CleanupCase{"ThreeCopiesLeaveTheFirst",
                    {L(3, 3, 4, 4), L(4, 4, 3, 3), L(9, 9, 8, 8), L(3, 3, 4, 4)},
                    Only(false, true, false, false),
                    {L(3, 3, 4, 4), L(9, 9, 8, 8)}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(ZeroLength, CleanupTableTest,
                         testing::Values(CleanupCase{"ShortLineByZeroLengthStep",
                                                     {L(0, 0, 1, 0), L(5, 5, 5.0005, 5)},
                                                     Only(true, false, false, false),
                                                     {L(0, 0, 1, 0)}},
                                         CleanupCase{"ShortLineByColinearPassAlone",
                                                     {L(0, 0, 1, 0), L(5, 5, 5.0005, 5)},
                                                     Only(false, false, false, true),
                                                     {L(0, 0, 1, 0)}},
                                         CleanupCase{"ShortLineKeptWithBothOff",
                                                     {L(0, 0, 1, 0), L(5, 5, 5.0005, 5)},
                                                     Only(false, true, false, false),
                                                     {L(0, 0, 1, 0), L(5, 5, 5.0005, 5)}},
                                         CleanupCase{"TinyArcGoesFullCircleStays",
                                                     {Ccw({1, 0}, {0.9999998, 0.0005}, kO),
                                                      Cw({1, 0}, {1, 0}, kO)},
                                                     Only(true, false, false, false),
                                                     {Cw({1, 0}, {1, 0}, kO)}}),
                         [](const auto& info) { return info.param.name; });

// Re-chaining reverses (2, 0)-(1, 0) and moves (0, 0)-(1, 0) to the front. A 0.01 gap joins the
// chain by moving the earlier piece's end onto the next start, while a 0.02 gap leaves two chains.
// Chains are numbered from 1 in order of their first entity, and a reversed arc swaps its sense as
// well as its ends.
INSTANTIATE_TEST_SUITE_P(
    Chains, CleanupTableTest,
    testing::Values(CleanupCase{"ReChainReversesAndPrepends",
                                {L(2, 0, 3, 0), L(0, 0, 1, 0), L(2, 0, 1, 0)},
                                Only(true, true, true, false),
                                {L(0, 0, 1, 0, 1), L(1, 0, 2, 0, 1), L(2, 0, 3, 0, 1)}},
                    CleanupCase{"GapBelowChainToleranceIsSnapped",
                                {L(0, 0, 1, 1, 7), L(1.01, 1, 2, 0, 3)},
                                Only(true, true, true, false),
                                {L(0, 0, 1.01, 1, 1), L(1.01, 1, 2, 0, 1)}},
                    CleanupCase{"GapAboveChainToleranceMakesTwoChains",
                                {L(0, 0, 1, 1, 7), L(1.02, 1, 2, 0, 3)},
                                Only(true, true, true, false),
                                {L(0, 0, 1, 1, 1), L(1.02, 1, 2, 0, 2)}},
                    CleanupCase{
                        "ChainsInOrderOfTheirFirstEntity",
                        {L(5, 5, 6, 6), L(0, 0, 1, 0), L(6, 6, 7, 5), L(1, 0, 1, 1)},
                        Only(true, true, true, false),
                        {L(5, 5, 6, 6, 1), L(6, 6, 7, 5, 1), L(0, 0, 1, 0, 2), L(1, 0, 1, 1, 2)}},
                    CleanupCase{"ArcReversedIntoItsChain",
                                {L(0, 0, 1, 0), Cw({1, 2}, {1, 0}, {1, 1})},
                                Only(true, true, true, false),
                                {L(0, 0, 1, 0, 1), Ccw({1, 0}, {1, 2}, {1, 1}, 1)}}),
    [](const auto& info) { return info.param.name; });

// With re-chaining on, merged pieces carry chain 1. A piece tilted by 0.00001 does not merge with
// a horizontal one, while the same offset on a diagonal run still merges. Two half circles join
// into a full circle whose start and end coincide, and arcs of different senses stay apart. The
// out-of-order pieces merge only because re-chaining runs before the merge.
INSTANTIATE_TEST_SUITE_P(
    Colinear, CleanupTableTest,
    testing::Values(CleanupCase{"ThreeLinesBecomeOne",
                                {L(0, 0, 1, 0), L(1, 0, 2, 0), L(2, 0, 3, 0)},
                                kAll,
                                {L(0, 0, 3, 0, 1)}},
                    CleanupCase{"AxisParallelNotMergedWithTilted",
                                {L(0, 0, 1, 0), L(1, 0, 2, 0.00001)},
                                kAll,
                                {L(0, 0, 1, 0, 1), L(1, 0, 2, 0.00001, 1)}},
                    CleanupCase{"TiltedPiecesMerge",
                                {L(0, 0, 1, 1), L(1, 1, 2, 2.00001)},
                                kAll,
                                {L(0, 0, 2, 2.00001, 1)}},
                    CleanupCase{"TwoHalfCirclesMakeAFullCircle",
                                {Cw({1, 0}, {-1, 0}, kO), Cw({-1, 0}, {1, 0}, kO)},
                                kAll,
                                {Cw({1, 0}, {1, 0}, kO, 1)}},
                    CleanupCase{"ArcsOfDifferentKindsStay",
                                {Cw({1, 0}, {-1, 0}, kO), Ccw({-1, 0}, {-3, 0}, {-2, 0})},
                                Only(false, false, false, true),
                                {Cw({1, 0}, {-1, 0}, kO), Ccw({-1, 0}, {-3, 0}, {-2, 0})}},
                    CleanupCase{"OutOfOrderPiecesMergeAfterReChain",
                                {L(2, 0, 3, 0), L(1, 0, 0, 0), L(1, 0, 2, 0)},
                                kAll,
                                {L(0, 0, 3, 0, 1)}},
                    CleanupCase{"DetourAtTheToleranceStays",
                                {L(0, 0, 3, 0.07), L(3, 0.07, 6, 0)},  // detour about 0.0016
                                Only(false, false, false, true),
                                {L(0, 0, 3, 0.07), L(3, 0.07, 6, 0)}}),
    [](const auto& info) { return info.param.name; });

// The single entity keeps chain 9 although re-chaining is on, while the larger lists above are
// renumbered from 1. With nothing enabled, even two identical zero-length lines stay.
INSTANTIATE_TEST_SUITE_P(Trivial, CleanupTableTest,
                         testing::Values(CleanupCase{"EmptyList", {}, kAll, {}},
                                         CleanupCase{"SingleEntityKeepsItsChainNumber",
                                                     {L(0, 0, 1, 1, 9)},
                                                     kAll,
                                                     {L(0, 0, 1, 1, 9)}},
                                         CleanupCase{"NothingEnabledOnlyClearsSelection",
                                                     {L(0, 0, 0, 0, 4), L(0, 0, 0, 0, 4)},
                                                     Only(false, false, false, false),
                                                     {L(0, 0, 0, 0, 4), L(0, 0, 0, 0, 4)}}),
                         [](const auto& info) { return info.param.name; });

// Every flag is cleared even with all four switches off.
TEST(CleanupTest, ClearsEverySelectedFlag) {
  EntityList list = {L(0, 0, 1, 1), L(5, 5, 6, 6)};
  for (Entity& e : list) e.selected = true;
  CleanupCharacter(list, Only(false, false, false, false));
  for (const Entity& e : list) EXPECT_FALSE(e.selected);
}

// Merging three pieces into one counts as two removals, and the message uses the plural.
TEST(CleanupTest, ThreePiecesReportTwoRemoved) {
  EntityList list = {L(0, 0, 1, 0), L(1, 0, 2, 0), L(2, 0, 3, 0)};
  const CleanupResult result = CleanupCharacter(list, kAll);
  EXPECT_EQ(result.removed, 2u);
  EXPECT_EQ(result.message, "Cleanup complete, 2 entities were removed");
}

// Zero gives the bare phrase, one the singular and the larger counts the plural.
TEST(CleanupMessageTest, CountsInWords) {
  EXPECT_EQ(CleanupMessage(0), "Cleanup complete");
  EXPECT_EQ(CleanupMessage(1), "Cleanup complete, 1 entity was removed");
  EXPECT_EQ(CleanupMessage(2), "Cleanup complete, 2 entities were removed");
  EXPECT_EQ(CleanupMessage(100000), "Cleanup complete, 100000 entities were removed");
}

TEST(CleanupOptionsTest, TakenFromTheGeneralPreferences) {
  Settings settings;
  // Default settings give a colinear tolerance of 0.0015.
  EXPECT_DOUBLE_EQ(CleanupOptionsFrom(settings).colinearTolerance, 0.0015);
  settings.general.removeZeroLengthObjects = false;
  settings.general.removeDuplicateObjects = true;
  settings.general.reChainGeometry = false;
  settings.general.removeColinearObjects = true;
  // A negative setting is read by its magnitude and divided by kColinearSettingScale, as the last
  // expectation shows.
  settings.general.colinearTolerance = -20;
  const CleanupOptions options = CleanupOptionsFrom(settings);
  EXPECT_FALSE(options.removeZeroLengthObjects);
  EXPECT_TRUE(options.removeDuplicateObjects);
  EXPECT_FALSE(options.reChainGeometry);
  EXPECT_TRUE(options.removeColinearObjects);
  EXPECT_DOUBLE_EQ(options.colinearTolerance, 20 / kColinearSettingScale);
}

// A tolerance setting decides whether a tilted joint merges.
TEST(CleanupOptionsTest, ColinearToleranceDecidesTheMerge) {
  const EntityList input = {L(0, 0, 3, 0.06), L(3, 0.06, 6, 0)};  // detour about 0.0012
  CleanupOptions tight = Only(false, false, false, true);
  // 0.001 is below the joint's detour, so nothing merges.
  tight.colinearTolerance = 0.001;
  EntityList list = input;
  EXPECT_EQ(CleanupCharacter(list, tight).removed, 0u);
  CleanupOptions loose = tight;
  // 0.0015 is above the detour, so the two pieces become one line from (0, 0) to (6, 0).
  loose.colinearTolerance = 0.0015;
  list = input;
  EXPECT_EQ(CleanupCharacter(list, loose).removed, 1u);
  EXPECT_EQ(list, (EntityList{L(0, 0, 6, 0)}));
}

// first and last are 1-based inclusive positions, and newLast is where last must end up after
// merging.
struct ColinearRangeCase {
  std::string name;
  EntityList input;
  std::ptrdiff_t first, last;
  EntityList expected;
  std::ptrdiff_t newLast;
};

void PrintTo(const ColinearRangeCase& c, std::ostream* os) {
  *os << c.name;
}

class RemoveColinearTest : public testing::TestWithParam<ColinearRangeCase> {};

// last is copied because RemoveColinearObjects moves it by reference. The return value must equal
// the number of entities removed.
TEST_P(RemoveColinearTest, MergesWithinTheRangeAndMovesItsEnd) {
  const ColinearRangeCase& c = GetParam();
  EntityList list = c.input;
  std::ptrdiff_t last = c.last;
  EXPECT_EQ(RemoveColinearObjects(list, c.first, last, 0.0015), c.input.size() - c.expected.size());
  EXPECT_EQ(list, c.expected);
  EXPECT_EQ(last, c.newLast);
}

// Five pieces collapse into one and last drops from 5 to 1. With the range 2 to 3, only the middle
// pair merges: the colinear first piece and the zero-length fourth are left untouched, and last
// moves to 2. A line and an arc stay apart. So do two counter-clockwise arcs that together turn a
// quarter past a whole turn. A one-entry range changes nothing, not even a zero-length line.
INSTANTIATE_TEST_SUITE_P(
    Table, RemoveColinearTest,
    testing::Values(ColinearRangeCase{"FivePiecesCollapse",
                                      {L(0, 0, 1, 0), L(1, 0, 2, 0), L(2, 0, 3, 0), L(3, 0, 4, 0),
                                       L(4, 0, 5, 0)},
                                      1,
                                      5,
                                      {L(0, 0, 5, 0)},
                                      1},
                    ColinearRangeCase{"OutsideTheRangeUntouched",
                                      {L(0, 0, 1, 0), L(1, 0, 2, 0), L(2, 0, 3, 0), L(3, 0, 3, 0)},
                                      2,
                                      3,
                                      {L(0, 0, 1, 0), L(1, 0, 3, 0), L(3, 0, 3, 0)},
                                      2},
                    ColinearRangeCase{"LineThenArcStay",
                                      {L(-1, 0, 1, 0), Ccw({1, 0}, {0, 1}, kO)},
                                      1,
                                      2,
                                      {L(-1, 0, 1, 0), Ccw({1, 0}, {0, 1}, kO)},
                                      2},
                    ColinearRangeCase{"ArcsBeyondAWholeTurnStay",
                                      {Ccw({1, 0}, {-1, 0}, kO), Ccw({-1, 0}, {0, 1}, kO)},
                                      1,
                                      2,
                                      {Ccw({1, 0}, {-1, 0}, kO), Ccw({-1, 0}, {0, 1}, kO)},
                                      2},
                    ColinearRangeCase{
                        "SingleEntryRange", {L(0, 0, 0, 0)}, 1, 1, {L(0, 0, 0, 0)}, 1}),
    [](const auto& info) { return info.param.name; });

// An infinite or overflowing coordinate makes every merge test fail: the pass ends and the piece
// stays, the finite run beside it still merges.
TEST(RemoveColinearTest, NonFiniteCoordinatesNeverMergeAndPassesEnd) {
  const double inf = std::numeric_limits<double>::infinity();
  EntityList list = {L(0, 0, 1, 0),
                     L(1, 0, inf, 0),
                     L(inf, 0, 3, 0),
                     L(3, 0, 4, 0),
                     L(4, 0, 5, 0),
                     L(5, 0, 1e300, 1e300),
                     L(1e300, 1e300, -1e300, 1e300)};
  std::ptrdiff_t last = 7;
  // Only (3, 0)-(4, 0) and (4, 0)-(5, 0) merge, and last drops from 7 to 6.
  EXPECT_EQ(RemoveColinearObjects(list, 1, last, 0.0015), 1u);
  EXPECT_EQ(last, 6);
  // The piece starting at infinity is left unchanged.
  EXPECT_EQ(list[2], L(inf, 0, 3, 0));
  // The merged piece takes the place of the first of the pair.
  EXPECT_EQ(list[3], L(3, 0, 5, 0));
}

}  // namespace
}  // namespace quillane
