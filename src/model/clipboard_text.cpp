// Writing and reading the clipboard text form. The reader treats the text as hostile: every line
// is bounded, every number is checked, and nothing it meets can make it loop back over the text.
#include "model/clipboard_text.h"

#include <array>

#include "model/numbers.h"

namespace quillane {
namespace {

constexpr std::string_view kClipboardNumberPattern = "###0.000";
constexpr std::string_view kLineEnd = "\r\n";

void AppendNumbers(std::string& out, std::initializer_list<double> values) {
  bool first = true;
  for (double v : values) {
    if (!first) out += ", ";
    out += FormatNumber(v, kClipboardNumberPattern);
    first = false;
  }
}

bool IsBlankChar(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsNumberChar(char c) {
  return IsDigit(c) || c == '+' || c == '-' || c == '.';
}
char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlankChar(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankChar(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualsUpper(std::string_view s, std::string_view upper) {
  if (s.size() != upper.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (AsciiUpper(s[i]) != upper[i]) return false;
  return true;
}

struct LineNumbers {
  std::array<double, 6> values{};
  std::size_t count = 0;
  bool outOfRange = false;
};

// The first `wanted` numbers of the line. A run of number characters without a digit ("-" used
// as a dash, the "." ending a sentence) is not a number: counted as 0 it would turn any prose
// into geometry at the origin.
LineNumbers ReadNumbers(std::string_view line, std::size_t wanted) {
  LineNumbers result;
  std::size_t position = 1;
  while (result.count < wanted) {
    const std::size_t before = position;
    const ScannedNumber number = ScanNumber(line, position);
    if (!number.found) break;
    // The run just read ends before `position`; walking back over it keeps the whole read linear.
    bool hasDigit = false;
    for (std::size_t i = position - 1; i-- > before - 1 && IsNumberChar(line[i]);)
      hasDigit = hasDigit || IsDigit(line[i]);
    if (!hasDigit) continue;
    result.outOfRange = result.outOfRange || number.outOfRange;
    result.values[result.count++] = number.value;
  }
  return result;
}

Entity Pasted(Entity e) {
  e.selected = true;
  return e;
}

class ClipboardReader {
 public:
  explicit ClipboardReader(std::int32_t chain) : chain_(chain) {}

  void ReadLine(std::string_view line) {
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.empty()) return;
    if (reading_.entities.size() >= kMaxPastedEntities) {
      ++reading_.unreadLines;
      return;
    }
    if (line.size() > kMaxClipboardLineLength) {
      ++reading_.overlongLines;
      return;
    }
    if (EqualsUpper(trimmed, "POINTS")) {
      EndPointRun();
      pointsMode_ = true;
      return;
    }
    if (pointsMode_)
      ReadPoint(trimmed);
    else
      ReadEntity(trimmed);
  }

  ClipboardReading Finish() {
    EndPointRun();
    return std::move(reading_);
  }

 private:
  void ReadEntity(std::string_view line) {
    EntityKind kind = EntityKind::kSegmentLine;  // a line without a token, from older texts
    std::string_view body = line;
    if (line.size() >= 2 && EqualsUpper(line.substr(0, 2), "AC")) {
      kind = EntityKind::kArcClockwise;
      body.remove_prefix(2);
    } else if (line.size() >= 2 && EqualsUpper(line.substr(0, 2), "AW")) {
      kind = EntityKind::kArcCounterClockwise;
      body.remove_prefix(2);
    } else if (AsciiUpper(line.front()) == 'L') {
      kind = EntityKind::kLine;
      body.remove_prefix(1);
    }
    // A line without a token is read from its first character: skipping two characters as for
    // an arc token would cut the first number ("12.5, ..." read as ".5, ...").
    const bool arc = IsArcKind(kind);
    const LineNumbers n = ReadNumbers(body, arc ? 6 : 4);
    // An arc missing its centre would not pass through its own end points; reading the missing
    // numbers as 0 would invent a centre at the origin.
    if (n.count < (arc ? 6u : 4u) || n.outOfRange) {
      ++reading_.skippedLines;
      return;
    }
    const Point start{n.values[0], n.values[1]};
    const Point end{n.values[2], n.values[3]};
    Entity e = arc ? MakeArc(kind, start, end, {n.values[4], n.values[5]}, chain_)
                   : MakeLine(start, end, chain_);
    e.kind = kind;
    reading_.entities.push_back(Pasted(e));
  }

  void ReadPoint(std::string_view line) {
    const LineNumbers n = ReadNumbers(line, 2);
    if (n.count < 2 || n.outOfRange) {
      ++reading_.skippedLines;
      return;
    }
    const Point point{n.values[0], n.values[1]};
    ++runPointLines_;
    // A repeated point joins nothing; a zero-length line would only be cleaned up again.
    if (hasPoint_ && point != lastPoint_) {
      reading_.entities.push_back(Pasted(MakeLine(lastPoint_, point, chain_)));
      ++runSegments_;
    }
    lastPoint_ = point;
    hasPoint_ = true;
  }

  // Points that joined nothing (a lone point, or the same point repeated) were not pasted.
  void EndPointRun() {
    if (runSegments_ == 0) reading_.skippedLines += runPointLines_;
    runPointLines_ = 0;
    runSegments_ = 0;
    hasPoint_ = false;
  }

  std::int32_t chain_;
  ClipboardReading reading_;
  bool pointsMode_ = false;
  bool hasPoint_ = false;
  Point lastPoint_;
  std::size_t runPointLines_ = 0;
  std::size_t runSegments_ = 0;
};

}  // namespace

std::string FormatClipboardText(const EntityList& list) {
  std::string text;
  for (const Entity& e : list) {
    if (!e.selected) continue;
    if (e.IsArc()) {
      text += e.kind == EntityKind::kArcClockwise ? "AC" : "AW";
      AppendNumbers(text, {e.start.x, e.start.y, e.end.x, e.end.y, e.center.x, e.center.y});
    } else {
      text += "L";
      AppendNumbers(text, {e.start.x, e.start.y, e.end.x, e.end.y});
    }
    text += kLineEnd;
  }
  return text;
}

ClipboardReading ParseClipboardText(std::string_view text, std::int32_t chainNumber) {
  ClipboardReader reader(chainNumber);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    reader.ReadLine(text.substr(start, end - start));
    // CR LF is one line end; a lone CR or LF is one too.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  return reader.Finish();
}

}  // namespace quillane
