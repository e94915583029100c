// Line splitting and number reading for DXF files.
#include "import/dxf_lines.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "model/large_pages.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillane {
namespace {

// Room for the longest kept line plus a chunk, so a kept line always fits whole.
constexpr std::size_t kBufferSize = kMaxDXFLine * 4;
// Bytes a quickly read code line may span: eight spaces, six digits, CR LF.
constexpr std::ptrdiff_t kQuickRoom = 16;

// The first CR or LF in [p, end), or null. DXF lines are a few bytes long: sixteen bytes are
// compared at once where the processor can, else eight are tested at a time for either value
// (the classic "has a zero byte" test on the bytes XORed with it; the lowest flagged byte is
// always a true match).
const char* FindLineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i lf16 = _mm_set1_epi8('\n'), cr16 = _mm_set1_epi8('\r');
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int found =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf16), _mm_cmpeq_epi8(bytes, cr16)));
    if (found) return p + std::countr_zero(static_cast<unsigned>(found));
    p += 16;
  }
#endif
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  constexpr std::uint64_t kLf = kOnes * '\n';
  constexpr std::uint64_t kCr = kOnes * '\r';
  // The lowest flagged byte is the first one in memory only on little-endian machines.
  while (std::endian::native == std::endian::little && end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t lf = word ^ kLf;
    const std::uint64_t cr = word ^ kCr;
    const std::uint64_t found = ((lf - kOnes) & ~lf & kHighs) | ((cr - kOnes) & ~cr & kHighs);
    if (found) return p + std::countr_zero(found) / 8;
    p += 8;
  }
  for (; p < end; ++p)
    if (*p == '\n' || *p == '\r') return p;
  return nullptr;
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Digits with at most one point, no exponent and at most 15 digits in all ("0", "1.0", "2.5",
// "-1234.5"): the digits as a whole number divided by a power of ten. Both are exact in a
// double, and one division rounds correctly, so the value is from_chars's to the last bit at a
// fraction of the cost. False for anything else.
bool ShortDecimal(const char* p, const char* end, double& value) {
  // Longer texts, most coordinates, go to from_chars without a try.
  if (end - p > 16) return false;
  std::uint64_t whole = 0;
  int digits = 0, fraction = 0;
  bool point = false;
  for (; p < end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit <= 9) {
      if (++digits > 15) return false;
      whole = whole * 10 + digit;
      fraction += point ? 1 : 0;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (p < end && (*p == 'e' || *p == 'E')) return false;
  value = static_cast<double>(whole) / kPowersOfTen[fraction];
  return true;
}

}  // namespace

void DXFLineSource::Unmap::operator()(char* data) const {
  UnmapLargePages(data, kBufferSize);
}

DXFLineSource::DXFLineSource(std::FILE* file) : file_(file) {
  // Four megabytes of small pages would cost a thousand faults a read; two large ones do.
  buffer_.reset(static_cast<char*>(MapLargePages(kBufferSize)));
  begin_ = end_ = buffer_.get();
}

DXFLineSource::DXFLineSource(std::string_view text)
    : begin_(text.data()), end_(text.data() + text.size()), eof_(true), base_(text.data()) {}

bool DXFLineSource::Fill() {
  if (eof_ || failed_) return false;
  // Keep the unfinished line, move it to the front, read behind it.
  const std::size_t kept = static_cast<std::size_t>(end_ - begin_);
  consumedBefore_ += static_cast<std::uint64_t>(begin_ - buffer_.get());
  if (kept > 0 && begin_ != buffer_.get()) std::memmove(buffer_.get(), begin_, kept);
  begin_ = buffer_.get();
  end_ = begin_ + kept;
  const std::size_t room = kBufferSize - kept;
  const std::size_t got = std::fread(buffer_.get() + kept, 1, room, file_);
  end_ += got;
  if (got < room) {
    if (std::ferror(file_)) failed_ = true;
    eof_ = true;
  }
  return got > 0;
}

std::uint64_t DXFLineSource::Position() const {
  if (!file_) return static_cast<std::uint64_t>(begin_ - base_);
  return consumedBefore_ + static_cast<std::uint64_t>(begin_ - buffer_.get());
}

bool DXFLineSource::Next(std::string_view& line) {
  for (;;) {
    if (pendingLf_ && begin_ < end_) {
      // The CR that ended the last line sat at a chunk's end; its LF belongs to it.
      pendingLf_ = false;
      if (*begin_ == '\n') ++begin_;
      continue;
    }
    const std::size_t size = static_cast<std::size_t>(end_ - begin_);
    const char* lineEnd = FindLineEnd(begin_, end_);
    if (lineEnd) {
      const char* start = begin_;
      begin_ = lineEnd + 1;
      if (*lineEnd == '\r') {
        if (begin_ < end_) {
          if (*begin_ == '\n') ++begin_;
        } else {
          pendingLf_ = true;
        }
      }
      if (skipping_) {
        skipping_ = false;
        continue;
      }
      line = std::string_view(start, std::min<std::size_t>(lineEnd - start, kMaxDXFLine));
      return true;
    }
    if (file_ && !eof_) {
      if (skipping_) {
        begin_ = end_;
      } else if (size >= kMaxDXFLine) {
        // Hand out the kept part now and drop the rest of this line as it comes.
        line = std::string_view(begin_, kMaxDXFLine);
        skipping_ = true;
        // The caller reads the line before the next call; the buffer is only moved then.
        begin_ = end_;
        return true;
      }
      Fill();
      continue;
    }
    // The end of the input: a last line without a line end.
    if (begin_ == end_) return false;
    const char* start = begin_;
    begin_ = end_;
    if (skipping_) {
      skipping_ = false;
      return false;
    }
    line = std::string_view(start, std::min<std::size_t>(end_ - start, kMaxDXFLine));
    return true;
  }
}

// A code line of up to six digits after up to eight spaces, with room behind it in the buffer,
// is read where it lies: one pass over its bytes instead of finding its end, trimming it and
// parsing it. Anything else is left to Next and ParseDXFCode.
bool DXFLineSource::QuickCode(int& code) {
  if (pendingLf_ || skipping_ || end_ - begin_ < kQuickRoom) return false;
  const char* p = begin_;
  for (int spaces = 0; spaces < 8 && *p == ' '; ++spaces) ++p;
  unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
  if (digit > 9) return false;
  int value = static_cast<int>(digit);
  const char* const last = p + 6;
  while (++p < last && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9)
    value = value * 10 + static_cast<int>(digit);
  // The line must end right after the digits.
  if (*p == '\r') {
    begin_ = p[1] == '\n' ? p + 2 : p + 1;
  } else if (*p == '\n') {
    begin_ = p + 1;
  } else {
    return false;
  }
  code = value;
  return true;
}

// A value line ended inside the buffer, its CR LF too, taken without Next's bookkeeping.
bool DXFLineSource::QuickValue(std::string_view& line) {
  if (pendingLf_ || skipping_) return false;
  const char* lineEnd = FindLineEnd(begin_, end_);
  if (!lineEnd || end_ - lineEnd < 2 || static_cast<std::size_t>(lineEnd - begin_) > kMaxDXFLine)
    return false;
  line = std::string_view(begin_, static_cast<std::size_t>(lineEnd - begin_));
  begin_ = lineEnd[0] == '\r' && lineEnd[1] == '\n' ? lineEnd + 2 : lineEnd + 1;
  return true;
}

DXFLineSource::Group DXFLineSource::NextPair(int& code, bool& codeOk, std::string_view& value) {
  if (QuickCode(code)) {
    codeOk = true;
  } else {
    std::string_view line;
    do {
      if (!Next(line)) return Group::kNone;
    } while (line.empty() || TrimDXF(line).empty());
    code = ParseDXFCode(line, codeOk);
  }
  return QuickValue(value) || Next(value) ? Group::kPair : Group::kCodeOnly;
}

std::string_view TrimDXFSlowly(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) ++first;
  std::size_t last = text.size();
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
  return text.substr(first, last - first);
}

double ParseDXFNumber(std::string_view text, bool& ok) {
  // Only the number's start matters: from_chars stops where it ends.
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  ok = false;
  std::size_t at = 0;
  if (at < text.size() && text[at] == '+') ++at;
  const std::size_t digits = at < text.size() && text[at] == '-' ? at + 1 : at;
  // Only a digit or a point may start the number: from_chars would also take "inf" and "nan".
  if (digits >= text.size()) return 0.0;
  const char first = text[digits];
  const bool pointThenDigit = first == '.' && digits + 1 < text.size() && text[digits + 1] >= '0' &&
                              text[digits + 1] <= '9';
  if (!(first >= '0' && first <= '9') && !pointThenDigit) return 0.0;
  double value = 0.0;
  if (ShortDecimal(text.data() + digits, text.data() + text.size(), value)) {
    ok = true;
    return text[at] == '-' ? -value : value;
  }
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (error != std::errc() || !std::isfinite(value)) return 0.0;
  (void)end;
  ok = true;
  return value;
}

int ParseDXFCode(std::string_view text, bool& ok) {
  // Nearly every code line is a few digits after spaces: read those directly.
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at < text.size() && text.size() - at <= 6) {
    int code = 0;
    std::size_t digit = at;
    while (digit < text.size() && text[digit] >= '0' && text[digit] <= '9')
      code = code * 10 + (text[digit++] - '0');
    if (digit == text.size() && digit > at) {
      ok = true;
      return code;
    }
  }
  text = TrimDXF(text);
  int code = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
  if (error == std::errc() && end == text.data() + text.size()) {
    ok = true;
    return code;
  }
  const double value = ParseDXFNumber(text, ok);
  if (!ok) return 0;
  const double rounded = std::round(value);
  if (rounded < -1'000'000.0 || rounded > 1'000'000.0) return -1;
  return static_cast<int>(rounded);
}

}  // namespace quillane
