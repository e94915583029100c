// The ".chr" character file: one "NCHR_" line per character (older "CHR_" lines are read too).
// Reading gives the raw definitions per code; building turns them into the set.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/character_set.h"
#include "model/file_io.h"

namespace quillane {

// One definition text per code 0 to 255, as read from the file (8-bit bytes).
using CharacterDefinitions = std::array<std::string, kCharacterCount>;

struct DefinitionsRead {
  bool ok = false;
  CharacterDefinitions definitions;
  std::string error;  // why the file could not be read, when !ok
};

struct ParsedDefinitions {
  CharacterDefinitions definitions;
  std::size_t characterLines = 0;  // "NCHR_"/"CHR_" lines with a code 0..255
};

// Splits the file's bytes into lines (CR, CR LF and LF each end a line) and keeps the definition
// of every "NCHR_"/"CHR_" line under its code; later lines win. Text saved as UTF-16 (with its
// byte-order mark) is read as the same text in the program's code page.
ParsedDefinitions ParseCharacterFile(std::string_view bytes);
CharacterDefinitions ParseCharacterDefinitions(std::string_view bytes);

// Reads a whole file of at most `limit` bytes. A file that cannot be read is reported, never
// turned into an empty set; so is a file with content but not a single character line (a binary
// file, a document saved under the wrong name), which saving would otherwise replace by an empty
// set. An empty file is an empty set.
DefinitionsRead ReadCharacterFile(const std::string& path, std::uint64_t limit = kDefaultReadLimit);

struct CharacterRead {
  Character character;
  std::optional<std::string> error;  // the description when reading stopped early
};

// One character from its definition. A definition with an upper-case "S" anywhere is read with the
// stroke grammar, any other with the older polyline grammar. On an error the width and entities
// read before it are kept.
CharacterRead DefinitionToGeometry(std::string_view definition);

// The character of `code`; code 0 is never read and always comes back empty.
CharacterRead CharToGeometry(const CharacterDefinitions& definitions, int code);

struct SetBuild {
  CharacterSet set;
  // The program's warnings, each "Error in CharToGeometry " + CR LF + the description.
  std::vector<std::string> warnings;
};

SetBuild BuildCharacterSet(const CharacterDefinitions& definitions);

// One "NCHR_" line without its line end.
std::string FormatCharacterLine(int code, double width, const EntityList& entities);

// The same line appended to `text`, which is not copied: a drawing's character can be a hundred
// megabytes of text.
void AppendCharacterLine(std::string& text, int code, double width, const EntityList& entities);

// A line appended to `text` with its entities given a run at a time, so that a list made
// elsewhere (a drawing being imported) need never be held whole: the header at construction,
// then Append for each run in order, then Finish.
class CharacterLineWriter {
 public:
  CharacterLineWriter(std::string& text, int code, double width);
  void Append(const Entity* first, std::size_t count);
  void Finish();

 private:
  std::string& text_;
  bool any_ = false;
  Point last_;
};

// The whole file: every code's line, each followed by CR LF and an empty line.
std::string FormatCharacterFile(const CharacterSet& set);

// The same with character `code`'s entities written by `write` instead of taken from the set;
// `room` is what they are expected to take, set aside so the text does not grow by copies.
std::string FormatCharacterFile(const CharacterSet& set, int code,
                                const std::function<void(CharacterLineWriter&)>& write,
                                std::size_t room);

// Writes the set to a temporary file beside `path` and renames it over the target, so a failure
// returns false and leaves any previous file exactly as it was. `error` receives the reason.
bool WriteCharacterFile(const std::string& path, const CharacterSet& set,
                        std::string* error = nullptr);

}  // namespace quillane
