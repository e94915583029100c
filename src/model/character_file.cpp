// Reading and writing ".chr" files. The readers treat the file as hostile: every read is bounded,
// every loop advances, and a bad number stops only the character it is in.
#include "model/character_file.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "model/file_io.h"
#include "model/large_pages.h"
#include "model/numbers.h"
#include "model/windows1252.h"

namespace quillane {
namespace {

constexpr std::string_view kCharToGeometryError = "Error in CharToGeometry \r\n";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The code digits stop at the first non-hexadecimal character; no digit at all reads as 0, which is
// why a "G1" code lands in slot 0 and is never read.
int ReadCode(std::string_view digits) {
  int code = 0;
  for (char c : digits) {
    const int v = HexValue(c);
    if (v < 0) break;
    code = code * 16 + v;
  }
  return code;
}

// True when the line is a character line (and its definition was kept).
bool StoreLine(std::string_view line, CharacterDefinitions& definitions) {
  std::size_t codeAt = 0;
  if (line.starts_with("NCHR_")) {
    codeAt = 5;
  } else if (line.starts_with("CHR_")) {
    codeAt = 4;
  } else {
    return false;  // anything else is a comment
  }
  const std::string_view digits = line.substr(codeAt, 2);
  const int code = ReadCode(digits);
  if (code < 0 || code >= static_cast<int>(kCharacterCount)) return false;
  const std::size_t definitionAt = std::min(line.size(), codeAt + 2);
  definitions[static_cast<std::size_t>(code)] = std::string(line.substr(definitionAt));
  return true;
}

// Only space between the lines: an empty file, nothing lost by opening it as an empty set.
bool Blank(std::string_view bytes) {
  return bytes.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// ScanNumber with a memory of where the text holds no more numbers, so that a long tail of token
// letters without numbers is scanned once, not once per letter.
class NumberReader {
 public:
  explicit NumberReader(std::string_view text) : text_(text) {}

  ScannedNumber Read(std::size_t& position) {
    if (position >= noNumberFrom_) return {};
    const std::size_t from = position;
    ScannedNumber n = ScanNumber(text_, position);
    if (!n.found) noNumberFrom_ = from;
    return n;
  }

 private:
  std::string_view text_;
  std::size_t noNumberFrom_ = std::string_view::npos;
};

struct GrammarState {
  CharacterRead result;
  NumberReader numbers;
  std::size_t position = 1;

  explicit GrammarState(std::string_view text) : numbers(text) {}

  // Reads the next number; false (with the error recorded) when the number is out of range.
  bool Next(double& value, bool* found = nullptr) {
    const std::size_t at = position;
    const ScannedNumber n = numbers.Read(position);
    if (found) *found = n.found;
    if (n.outOfRange) {
      result.error = "Number out of range after character " + std::to_string(at);
      return false;
    }
    value = n.value;
    return true;
  }

  bool NextPoint(Point& p, bool* found = nullptr) {
    bool foundX = false;
    bool foundY = false;
    if (!Next(p.x, &foundX) || !Next(p.y, &foundY)) return false;
    if (found) *found = foundX && foundY;
    return true;
  }
};

CharacterRead ReadStrokeGrammar(std::string_view definition) {
  const std::size_t first = definition.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = definition.find_last_not_of(' ');
  const std::string_view text = definition.substr(first, last - first + 1);

  GrammarState s(text);
  double width = 0.0;
  if (!s.Next(width)) return std::move(s.result);
  s.result.character.width = width;
  EntityList& entities = s.result.character.entities;
  // Every entity starts at an "L" or an "A": an upper bound that saves the regrowth of big lists.
  entities.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), 'L') +
                                            std::count(text.begin(), text.end(), 'A')));
  Point pen;
  std::int32_t chain = 0;
  auto at = [&](std::size_t pos) { return pos >= 1 && pos <= text.size() ? text[pos - 1] : '\0'; };

  while (s.position < text.size()) {
    if (at(s.position) == 'S') {
      if (!s.NextPoint(pen)) break;
      ++chain;
    }
    if (at(s.position) == 'L') {
      Point to;
      if (!s.NextPoint(to)) break;
      entities.push_back(MakeLine(pen, to, chain));
      pen = to;
    }
    if (at(s.position) == 'A' && (at(s.position + 1) == 'C' || at(s.position + 1) == 'W')) {
      const EntityKind kind =
          at(s.position + 1) == 'C' ? EntityKind::kArcClockwise : EntityKind::kArcCounterClockwise;
      Point to, center;
      if (!s.NextPoint(to) || !s.NextPoint(center)) break;
      entities.push_back(MakeArc(kind, pen, to, center, chain));
      pen = to;
    }
    ++s.position;
  }
  return std::move(s.result);
}

CharacterRead ReadPolylineGrammar(std::string_view text) {
  GrammarState s(text);
  double width = 0.0;
  if (!s.Next(width)) return std::move(s.result);
  s.result.character.width = width;
  EntityList& entities = s.result.character.entities;
  std::int32_t chain = 1;
  bool newStroke = true;

  // Every pass reads at least one number, so the loop advances; a tail without numbers ends the
  // character and a stroke cut short by it adds nothing.
  while (s.position < text.size()) {
    Point from, to;
    bool found = false;
    if (newStroke) {
      if (!s.NextPoint(from, &found) || !found) break;
    } else {
      from = entities.back().end;
    }
    if (!s.NextPoint(to, &found) || !found) break;
    Entity line = MakeLine(from, to, chain);
    line.kind = EntityKind::kSegmentLine;
    entities.push_back(line);
    newStroke = false;
    if (s.position >= 1 && s.position <= text.size() && text[s.position - 1] == ';') {
      ++chain;
      newStroke = true;
    }
  }
  return std::move(s.result);
}

// The longest an entity's text is with quick coordinates: "; S" x,y " AC" x,y " " x,y.
constexpr std::size_t kQuickEntityRoom = 8 + 6 * (kQuickCoordinateRoom + 1);
// A text this large (an imported drawing's) is put on large pages as it is written.
constexpr std::size_t kLargeText = std::size_t{4} << 20;

char* WritePointQuickly(char* out, Point p) {
  if (!out) return nullptr;
  out = WriteCoordinateQuickly(out, p.x);
  if (!out) return nullptr;
  *out++ = ',';
  return WriteCoordinateQuickly(out, p.y);
}

char* WriteText(char* out, std::string_view text) {
  if (!out) return nullptr;
  return std::copy(text.begin(), text.end(), out);
}

void AppendPoint(std::string& text, Point p) {
  AppendCoordinate(text, p.x);
  text += ',';
  AppendCoordinate(text, p.y);
}

// One entity's pieces: a new stroke's start when it does not continue the previous entity, then
// the line or arc.
void AppendEntity(std::string& text, const Entity& e, bool newStroke) {
  const bool arc =
      e.kind == EntityKind::kArcClockwise || e.kind == EntityKind::kArcCounterClockwise;
  const std::string_view verb = !arc ? " L" : e.kind == EntityKind::kArcClockwise ? " AC" : " AW";
  // Nearly always every coordinate takes the quick path, and the entity is one append.
  char quick[kQuickEntityRoom];
  char* out = quick;
  if (newStroke) out = WritePointQuickly(WriteText(out, "; S"), e.start);
  out = WritePointQuickly(WriteText(out, verb), e.end);
  if (arc) out = WritePointQuickly(WriteText(out, " "), e.center);
  if (out) {
    text.append(quick, static_cast<std::size_t>(out - quick));
    return;
  }
  if (newStroke) {
    text += "; S";
    AppendPoint(text, e.start);
  }
  text += verb;
  AppendPoint(text, e.end);
  if (arc) {
    text += ' ';
    AppendPoint(text, e.center);
  }
}

}  // namespace

ParsedDefinitions ParseCharacterFile(std::string_view bytes) {
  // A set copied through a tool that saves UTF-16 is still the set.
  const std::optional<std::string> narrowed = Utf16ToWindows1252(bytes);
  if (narrowed) bytes = *narrowed;
  ParsedDefinitions parsed;
  std::size_t begin = 0;
  while (begin <= bytes.size()) {
    std::size_t end = begin;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    if (StoreLine(bytes.substr(begin, end - begin), parsed.definitions)) ++parsed.characterLines;
    if (end >= bytes.size()) break;
    begin = end + 1;
    if (bytes[end] == '\r' && begin < bytes.size() && bytes[begin] == '\n') ++begin;
  }
  return parsed;
}

CharacterDefinitions ParseCharacterDefinitions(std::string_view bytes) {
  return ParseCharacterFile(bytes).definitions;
}

DefinitionsRead ReadCharacterFile(const std::string& path, std::uint64_t limit) {
  DefinitionsRead read;
  const std::optional<std::string> bytes = ReadWholeFile(path, &read.error, limit);
  if (!bytes) return read;
  ParsedDefinitions parsed = ParseCharacterFile(*bytes);
  if (parsed.characterLines == 0 && !Blank(*bytes)) {
    read.error = path + " holds no character definitions.";
    return read;
  }
  read.definitions = std::move(parsed.definitions);
  read.ok = true;
  return read;
}

CharacterRead DefinitionToGeometry(std::string_view definition) {
  if (definition.find('S') != std::string_view::npos) return ReadStrokeGrammar(definition);
  return ReadPolylineGrammar(definition);
}

CharacterRead CharToGeometry(const CharacterDefinitions& definitions, int code) {
  if (code <= 0 || code >= static_cast<int>(kCharacterCount)) return {};
  return DefinitionToGeometry(definitions[static_cast<std::size_t>(code)]);
}

SetBuild BuildCharacterSet(const CharacterDefinitions& definitions) {
  SetBuild build;
  for (int code = 0; code < static_cast<int>(kCharacterCount); ++code) {
    CharacterRead read = CharToGeometry(definitions, code);
    if (read.error) build.warnings.push_back(std::string(kCharToGeometryError) + *read.error);
    build.set[static_cast<std::size_t>(code)] = std::move(read.character);
  }
  return build;
}

CharacterLineWriter::CharacterLineWriter(std::string& text, int code, double width) : text_(text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  text_ += "NCHR_";
  text_ += kHex[(code >> 4) & 0xF];
  text_ += kHex[code & 0xF];
  text_ += ' ';
  text_ += FormatNumber(width, kWidthPattern);
}

void CharacterLineWriter::Append(const Entity* first, std::size_t count) {
  for (const Entity* e = first; e != first + count; ++e) {
    // Exact comparison on purpose: strokes follow from the stored geometry, not its written form.
    AppendEntity(text_, *e, !any_ || e->start.x != last_.x || e->start.y != last_.y);
    any_ = true;
    last_ = e->end;
  }
}

void CharacterLineWriter::Finish() {
  if (!any_) text_ += ';';
}

void AppendCharacterLine(std::string& text, int code, double width, const EntityList& entities) {
  // Room for the longest entities at once: growing by copies would hold the text twice, and
  // pages set aside but never written cost no memory.
  text.reserve(text.size() + 32 + entities.size() * kQuickEntityRoom);
  CharacterLineWriter line(text, code, width);
  line.Append(entities.data(), entities.size());
  line.Finish();
}

std::string FormatCharacterLine(int code, double width, const EntityList& entities) {
  std::string text;
  AppendCharacterLine(text, code, width, entities);
  return text;
}

std::string FormatCharacterFile(const CharacterSet& set) {
  return FormatCharacterFile(set, -1, {}, 0);
}

std::string FormatCharacterFile(const CharacterSet& set, int code,
                                const std::function<void(CharacterLineWriter&)>& write,
                                std::size_t room) {
  std::size_t entities = 0;
  for (const Character& c : set.characters) entities += c.entities.size();
  std::string file;
  file.reserve(kCharacterCount * 32 + entities * kQuickEntityRoom + room);
  if (file.capacity() >= kLargeText) AskForLargePages(file.data(), file.capacity());
  for (int c = 0; c < static_cast<int>(kCharacterCount); ++c) {
    const Character& character = set[static_cast<std::size_t>(c)];
    if (c == code) {
      CharacterLineWriter line(file, c, character.width);
      write(line);
      line.Finish();
    } else {
      AppendCharacterLine(file, c, character.width, character.entities);
    }
    file += "\r\n\r\n";
  }
  return file;
}

bool WriteCharacterFile(const std::string& path, const CharacterSet& set, std::string* error) {
  return WriteFileAtomically(path, FormatCharacterFile(set), error);
}

}  // namespace quillane
