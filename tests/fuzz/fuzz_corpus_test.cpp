// Every kept fuzz input through its reader: the seeds and, under regressions/, each input that
// once crashed or broke a reader's promise. A fault aborts the test binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz_targets.h"

namespace quillane::fuzz {
namespace {

namespace fs = std::filesystem;

// QUILLANE_SOURCE_DIR comes from the build, so inputs are read from the source tree whatever the
// working folder.
const fs::path kFuzzFolder = fs::path{QUILLANE_SOURCE_DIR} / "fuzz";

// A missing folder gives an empty list rather than an error, and only regular files are kept.
// Sorting makes the run order the same on every filesystem.
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& item : fs::directory_iterator(folder)) {
    if (item.is_regular_file()) files.push_back(item.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Binary mode passes every byte through unchanged, including CR and NUL.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Checks both ways: each target needs at least one seed under corpus/, and every entry under
// corpus/ or regressions/ must be named after a target. Either folder may be absent.
TEST(FuzzCorpus, EveryTargetHasSeedsAndEveryFolderATarget) {
  std::set<std::string> targets;
  for (const FuzzTarget& target : FuzzTargets()) {
    targets.insert(std::string{target.name});
    EXPECT_FALSE(FilesIn(kFuzzFolder / "corpus" / target.name).empty())
        << "no seed inputs for " << target.name;
  }
  for (const char* kept : {"corpus", "regressions"}) {
    if (!fs::is_directory(kFuzzFolder / kept)) continue;
    for (const auto& item : fs::directory_iterator(kFuzzFolder / kept)) {
      EXPECT_TRUE(targets.count(item.path().filename().string()))
          << item.path() << " belongs to no fuzz target";
    }
  }
}

class KeptInputs : public testing::TestWithParam<FuzzTarget> {};

TEST_P(KeptInputs, RunWithoutAFault) {
  const FuzzTarget& target = GetParam();
  for (const char* kept : {"corpus", "regressions"}) {
    for (const fs::path& file : FilesIn(kFuzzFolder / kept / target.name)) {
      SCOPED_TRACE(file.string());
      const std::string bytes = ReadBytes(file);
      // Each entry point must return 0 for each file, seeds first, then regressions.
      EXPECT_EQ(target.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
  }
  // The empty input is every reader's first edge.
  EXPECT_EQ(target.entry(nullptr, 0), 0);
}

// Each test instance is named after its target, so a failure shows which reader broke.
INSTANTIATE_TEST_SUITE_P(Readers, KeptInputs,
                         testing::ValuesIn(FuzzTargets().begin(), FuzzTargets().end()),
                         [](const testing::TestParamInfo<FuzzTarget>& info) {
                           return std::string{info.param.name};
                         });

}  // namespace
}  // namespace quillane::fuzz
