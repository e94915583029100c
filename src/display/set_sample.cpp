// Building the sample sheet from the sample file or the built-in lines.
#include "display/set_sample.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "model/file_io.h"
#include "model/text_layout.h"

namespace quillane {
namespace {

std::string Punctuation() {
  std::string text;
  for (int code = '!'; code <= '~'; ++code) {
    const bool letterOrDigit = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
                               (code >= 'a' && code <= 'z');
    if (!letterOrDigit) text.push_back(static_cast<char>(code));
  }
  return text;
}

// Lines end at CR, LF or CR LF. Empty lines are dropped, which also makes CR LF a single break
// without looking ahead; a line of blanks is kept (it takes a baseline, as the user wrote it).
std::vector<std::string_view> NonEmptyLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') continue;
    if (i > begin) lines.push_back(bytes.substr(begin, i - begin));
    begin = i + 1;
  }
  return lines;
}

void MoveUp(EntityList& entities, double dy) {
  for (Entity& e : entities) {
    e.start.y += dy;
    e.end.y += dy;
    e.center.y += dy;
  }
}

}  // namespace

const std::string& BuiltInSampleLine(int index) {
  static const std::array<std::string, kBuiltInSampleLines> lines{
      "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789", Punctuation()};
  return lines[static_cast<std::size_t>(std::clamp(index, 0, kBuiltInSampleLines - 1))];
}

EntityList BuildSetSample(const CharacterSet& set, const std::string& programFolder) {
  EntityList sheet;
  const std::filesystem::path path = std::filesystem::path(programFolder) / kSampleTextFileName;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    for (int i = 0; i < kBuiltInSampleLines; ++i)
      StringToGeometry(set, BuiltInSampleLine(i), 0.0, kBuiltInLineSpacing * i, sheet);
    return sheet;
  }

  const std::optional<std::string> bytes = ReadWholeFile(path.string());
  if (!bytes) return sheet;
  const std::vector<std::string_view> lines = NonEmptyLines(*bytes);
  for (std::size_t k = 0; k < lines.size(); ++k)
    StringToGeometry(set, lines[k], 0.0, -kSampleFileLineSpacing * static_cast<double>(k), sheet);
  // Laid out downwards from y = 0; lift the block so the last line sits on y = 0.
  if (!lines.empty()) MoveUp(sheet, kSampleFileLineSpacing * static_cast<double>(lines.size() - 1));
  return sheet;
}

}  // namespace quillane
