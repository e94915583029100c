// Installed fonts by family and style, through fontconfig: the file and face index that FreeType
// opens.
#pragma once

#include <optional>
#include <string>

namespace quillane {

struct FontRequest {
  std::string family;
  // A style name such as "Bold Oblique"; when empty, `bold` and `italic` choose.
  std::string style;
  bool bold = false;
  bool italic = false;
};

struct FontLocation {
  std::string file;
  int faceIndex = 0;
  std::string family;  // as the font names itself
  std::string style;
};

// The installed scalable font of that family that best fits the style. fontconfig always answers
// with some font; one of another family is refused (nullopt), so "Arial" never silently becomes
// another typeface.
std::optional<FontLocation> FindInstalledFont(const FontRequest& request);

}  // namespace quillane
