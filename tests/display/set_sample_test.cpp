// The sample sheet: the built-in lines and the sample file's lines, top to bottom in file order.
#include "display/set_sample.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace quillane {
namespace {

namespace fs = std::filesystem;

// Each character gets one line from (0, 0) to (0, 21) tagged by its code in the chain number, so
// a sheet entity tells which character and which baseline it came from.
CharacterSet TaggedSet() {
  CharacterSet set;
  for (std::size_t code = 1; code < kCharacterCount; ++code) {
    set[code].width = 21.0;
    set[code].entities.push_back(
        MakeLine({0, 0}, {0, kCharacterHeight}, static_cast<std::int32_t>(code)));
  }
  return set;
}

// The baselines of the sheet in the order they first appear, and which codes sit on each.
std::vector<std::pair<double, std::string>> Baselines(const EntityList& sheet) {
  std::vector<std::pair<double, std::string>> lines;
  for (const Entity& e : sheet) {
    if (lines.empty() || std::fabs(lines.back().first - e.start.y) > 1e-9)
      lines.push_back({e.start.y, ""});
    lines.back().second.push_back(static_cast<char>(e.chain));
  }
  return lines;
}

class SampleFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("quillane-sample-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  void WriteSample(const std::string& bytes) {
    std::ofstream(folder_ / kSampleTextFileName, std::ios::binary) << bytes;
  }
  fs::path folder_;
};

TEST_F(SampleFolderTest, WithoutASampleFileTheFourBuiltInLinesStackUpFromZero) {
  const auto lines = Baselines(BuildSetSample(TaggedSet(), folder_.string()));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], (std::pair<double, std::string>{0.0, "abcdefghijklmnopqrstuvwxyz"}));
  EXPECT_EQ(lines[1], (std::pair<double, std::string>{1.5, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}));
  EXPECT_EQ(lines[2], (std::pair<double, std::string>{3.0, "0123456789"}));
  EXPECT_EQ(lines[3].first, 4.5);
  EXPECT_EQ(lines[3].second, "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
}

TEST_F(SampleFolderTest, CharactersAdvanceByTheirWidthScaledToOneUnitHigh) {
  const EntityList sheet = BuildSetSample(TaggedSet(), folder_.string());
  ASSERT_GE(sheet.size(), 2u);
  EXPECT_EQ(sheet[0].start, (Point{0, 0}));
  EXPECT_EQ(sheet[0].end, (Point{0, 1}));
  EXPECT_EQ(sheet[1].start, (Point{1, 0}));
}

TEST_F(SampleFolderTest, AnEmptySetGivesAnEmptySheet) {
  EXPECT_TRUE(BuildSetSample(CharacterSet{}, folder_.string()).empty());
}

TEST_F(SampleFolderTest, SampleFileLinesGoTopToBottomEndingOnZero) {
  struct Case {
    const char* bytes;
    std::vector<std::pair<double, std::string>> lines;
  };
  const Case cases[] = {
      // Blank lines between three lines, every line-end form.
      {"ab\r\n\r\ncd\n\nef\r\r", {{3.4, "ab"}, {1.7, "cd"}, {0.0, "ef"}}},
      {"\n\nxyz", {{0.0, "xyz"}}},
      // A line of blanks is not empty: it takes a baseline of its own.
      {"A\n  \nB", {{3.4, "A"}, {1.7, "  "}, {0.0, "B"}}},
  };
  for (const Case& c : cases) {
    WriteSample(c.bytes);
    const auto lines = Baselines(BuildSetSample(TaggedSet(), folder_.string()));
    ASSERT_EQ(lines.size(), c.lines.size()) << c.bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_NEAR(lines[i].first, c.lines[i].first, 1e-12) << c.bytes;
      EXPECT_EQ(lines[i].second, c.lines[i].second) << c.bytes;
    }
  }
}

TEST_F(SampleFolderTest, AnEmptySampleFileGivesAnEmptySheetNotTheBuiltInOne) {
  WriteSample("\r\n\n\r");
  EXPECT_TRUE(BuildSetSample(TaggedSet(), folder_.string()).empty());
}

TEST_F(SampleFolderTest, AnUnreadableSampleFileGivesAnEmptySheet) {
  WriteSample("abc");
  fs::permissions(folder_ / kSampleTextFileName, fs::perms::none);
  if (std::ifstream(folder_ / kSampleTextFileName).good()) GTEST_SKIP() << "running as root";
  EXPECT_TRUE(BuildSetSample(TaggedSet(), folder_.string()).empty());
}

TEST_F(SampleFolderTest, EveryByteIsLaidOutAsItsOwnCode) {
  WriteSample(std::string("\x01\xff\x80", 3));
  const auto lines = Baselines(BuildSetSample(TaggedSet(), folder_.string()));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].second, std::string("\x01\xff\x80", 3));
}

}  // namespace
}  // namespace quillane
