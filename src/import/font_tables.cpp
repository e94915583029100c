// The sfnt layout: a 12-byte header (a collection's "ttcf" header first points at it), then one
// 16-byte record per table: tag, checksum, offset, length, all big-endian.
#include "import/font_tables.h"

#include <cstdint>
#include <optional>

namespace quillane {
namespace {

constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kRecordBytes = 16;
// The head table's checkSumAdjustment, which its own checksum counts as 0.
constexpr std::size_t kHeadAdjustmentAt = 8;

std::optional<std::uint32_t> Word(std::string_view bytes, std::size_t at) {
  if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The table's sum of big-endian words, its last word padded with zeros.
std::uint32_t Checksum(std::string_view table, bool isHead) {
  std::uint32_t sum = 0;
  for (std::size_t at = 0; at < table.size(); at += 4) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i)
      word = word << 8 | (at + i < table.size() ? static_cast<unsigned char>(table[at + i]) : 0u);
    if (!(isHead && at == kHeadAdjustmentAt)) sum += word;
  }
  return sum;
}

std::string Printable(std::string_view tag) {
  std::string out;
  for (char c : tag) out += (c >= 0x20 && c < 0x7F) ? c : '?';
  return out;
}

}  // namespace

std::vector<std::string> DamagedFontTables(std::string_view bytes, int faceIndex) {
  std::vector<std::string> damage;
  std::size_t start = 0;
  if (bytes.substr(0, 4) == "ttcf") {
    const std::optional<std::uint32_t> count = Word(bytes, 8);
    if (!count || faceIndex < 0 || static_cast<std::uint32_t>(faceIndex) >= *count) return damage;
    const std::optional<std::uint32_t> at =
        Word(bytes, 12 + 4 * static_cast<std::size_t>(faceIndex));
    if (!at) return {"its collection header is cut short"};
    start = *at;
  }
  const std::optional<std::uint32_t> version = Word(bytes, start);
  if (!version) return {"its table directory is cut short"};
  // TrueType outlines (1.0 or "true") or CFF ones ("OTTO"); anything else is no sfnt font.
  if (*version != 0x00010000u && *version != 0x74727565u && *version != 0x4F54544Fu) return damage;
  if (start + 6 > bytes.size()) return {"its table directory is cut short"};
  const std::size_t tables = static_cast<unsigned char>(bytes[start + 4]) << 8 |
                             static_cast<unsigned char>(bytes[start + 5]);
  if (start + kHeaderBytes + tables * kRecordBytes > bytes.size())
    return {"its table directory is cut short"};
  for (std::size_t t = 0; t < tables; ++t) {
    const std::size_t record = start + kHeaderBytes + t * kRecordBytes;
    const std::string tag = Printable(bytes.substr(record, 4));
    const std::uint32_t sum = *Word(bytes, record + 4);
    const std::uint64_t offset = *Word(bytes, record + 8);
    const std::uint64_t length = *Word(bytes, record + 12);
    if (offset + length > bytes.size()) {
      damage.push_back("its '" + tag + "' table runs past the end of the file");
      continue;
    }
    const std::string_view table = bytes.substr(offset, length);
    if (Checksum(table, tag == "head") != sum)
      damage.push_back("its '" + tag + "' table is damaged (its checksum does not match)");
  }
  return damage;
}

}  // namespace quillane
