// A batch-tool test: a private folder for its files, and the tool run in-process with its
// standard output and error kept.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"

namespace quillane::cli {

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// The tool run in-process, its standard output and error kept.
inline CliRun RunWords(const std::vector<std::string>& words) {
  std::ostringstream out, err;
  const int status = RunCli(words, out, err);
  return {status, out.str(), err.str()};
}

class CliTest : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    folder_ =
        std::filesystem::temp_directory_path() /
        ("quillane-cli-" + std::string(test->test_suite_name()) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  int Run(const std::vector<std::string>& words) {
    CliRun run = RunWords(words);
    output_ = std::move(run.out);
    error_ = std::move(run.err);
    return run.status;
  }

  std::filesystem::path folder_;
  std::string output_, error_;
};

}  // namespace quillane::cli
