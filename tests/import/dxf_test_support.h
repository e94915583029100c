// Small helpers of the DXF tests: drawings written as group pairs, temporary files.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quillane::dxf_test {

// Group pairs as a DXF text: each code right-aligned in three places, as CAD programs write it,
// each line ended by `eol`.
inline std::string Pairs(std::initializer_list<std::string_view> items,
                         std::string_view eol = "\n") {
  std::string text;
  bool code = true;
  for (std::string_view item : items) {
    if (code && item.size() < 3) text.append(3 - item.size(), ' ');
    text += item;
    text += eol;
    code = !code;
  }
  return text;
}

inline std::string Section(std::string_view name, const std::string& body) {
  return Pairs({"0", "SECTION", "2", name}) + body + Pairs({"0", "ENDSEC"});
}

inline std::string Drawing(const std::string& entities, const std::string& blocks = "") {
  return (blocks.empty() ? "" : Section("BLOCKS", blocks)) + Section("ENTITIES", entities) +
         Pairs({"0", "EOF"});
}

inline std::string Line(std::string_view layer, std::string_view x1, std::string_view y1,
                        std::string_view x2, std::string_view y2) {
  return Pairs(
      {"0", "LINE", "8", layer, "10", x1, "20", y1, "30", "0", "11", x2, "21", y2, "31", "0"});
}

// A folder of its own for one test, removed afterwards.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag)
      : path_(std::filesystem::temp_directory_path() /
              ("quillane-" + tag + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Write(const std::string& name, std::string_view content) const {
    const std::string path = File(name);
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace quillane::dxf_test
