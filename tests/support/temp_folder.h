// A temporary folder per test, removed afterwards. Anyone may enter it, so tests that drop to an
// unprivileged user can still reach their files; folders a test made read-only are opened up
// again before the removal.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

namespace quillane {

class TempFolder {
 public:
  TempFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("quillane-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(path_);
    std::filesystem::permissions(path_, std::filesystem::perms::all);
  }
  ~TempFolder() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
      if (entry.is_directory(ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // How many entries the folder (or its subfolder `sub`) holds.
  std::size_t Count(const std::string& sub = "") const {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(path_ / sub), {}));
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

}  // namespace quillane
