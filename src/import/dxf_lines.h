// Line splitting and number reading for DXF files: big binary chunks split by hand, because
// stream line readers are many times slower on drawings of hundreds of megabytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

namespace quillane {

// Splits a file or a text into lines ended by CR LF, LF or CR alone. A line longer than
// kMaxDXFLine is cut there and the rest of it skipped: no value in a drawing needs more, and a
// file of one endless line must not take unbounded memory.
inline constexpr std::size_t kMaxDXFLine = std::size_t{1} << 20;

class DXFLineSource {
 public:
  explicit DXFLineSource(std::FILE* file);
  explicit DXFLineSource(std::string_view text);

  // The next line without its end; false at the end of the input or after a read error.
  bool Next(std::string_view& line);

  enum class Group { kNone, kCodeOnly, kPair };
  // The next group pair: a code line, blank lines before it skipped, read as by ParseDXFCode,
  // and the value line after it. kCodeOnly when the input ends after the code line.
  Group NextPair(int& code, bool& codeOk, std::string_view& value);
  bool Failed() const { return failed_; }
  // Bytes taken from the input so far.
  std::uint64_t Position() const;

 private:
  bool Fill();
  bool QuickCode(int& code);
  bool QuickValue(std::string_view& line);

  std::FILE* file_ = nullptr;
  struct Unmap {
    void operator()(char* data) const;
  };
  // Mapped from the system in large pages, uncleared: the file is read into it at once.
  std::unique_ptr<char, Unmap> buffer_;
  const char* begin_ = nullptr;
  const char* end_ = nullptr;
  bool eof_ = false;
  bool failed_ = false;
  bool skipping_ = false;       // inside the cut-off rest of an over-long line
  bool pendingLf_ = false;      // the last line ended in CR at a chunk's end; an LF may follow
  const char* base_ = nullptr;  // the start of an in-memory text
  std::uint64_t consumedBefore_ = 0;  // file bytes moved out of the buffer
};

std::string_view TrimDXFSlowly(std::string_view text);

// Spaces and tabs off both ends. Inline, for the common value with neither.
inline std::string_view TrimDXF(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  if (!text.empty() && !blank(text.front()) && !blank(text.back())) return text;
  return TrimDXFSlowly(text);
}

// The leading decimal number of the trimmed text (sign, digits, point, exponent); `ok` false and
// 0 when the text starts with none or the number does not fit a double.
double ParseDXFNumber(std::string_view text, bool& ok);

// A group code: the number of the trimmed line rounded to a whole number; `ok` false when the
// line holds no number (the code is then 0). Codes outside any real range come back as -1.
int ParseDXFCode(std::string_view text, bool& ok);

}  // namespace quillane
