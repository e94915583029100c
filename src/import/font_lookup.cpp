// fontconfig's best match, checked against the family asked for.
#include "import/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

namespace quillane {
namespace {

// Asks fontconfig for the installed scalable font closest to a family plus either a style or a
// weight and slant, and answers only when the match really is that family. The pattern is filled,
// run through the configuration and default substitutions, then matched. The match's family names
// are compared case-insensitively with the request, because fontconfig returns a best match even
// for a family it does not have. The file, face index, installed spelling of the family and style
// are copied into owned strings before the match is destroyed.
std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

const FcChar8* Text(const std::string& text) {
  return reinterpret_cast<const FcChar8*>(text.c_str());
}

}  // namespace

std::optional<FontLocation> FindInstalledFont(const FontRequest& request) {
  if (request.family.empty()) return std::nullopt;
  if (!FcInit()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, Text(request.family));
  // A style given by name takes the place of the weight and slant.
  if (!request.style.empty()) {
    FcPatternAddString(pattern, FC_STYLE, Text(request.style));
  } else {
    FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  }
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions must run on the pattern before FcFontMatch, configuration first and then
  // defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;

  std::optional<FontLocation> found;
  const std::string wanted = Lowered(request.family);
  bool sameFamily = false;
  FcChar8* family = nullptr;
  std::string firstFamily;
  // Family values are read at increasing indices until none is left. The first one is kept, but
  // the spelling that equals the request replaces it.
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    const std::string name = reinterpret_cast<const char*>(family);
    if (i == 0) firstFamily = name;
    if (Lowered(name) == wanted) {
      sameFamily = true;
      firstFamily = name;
    }
  }
  FcBool scalable = FcFalse;
  // Scalability is read from the match itself. A match without that value stays FcFalse and is
  // refused.
  FcPatternGetBool(match, FC_SCALABLE, 0, &scalable);
  FcChar8* file = nullptr;
  if (sameFamily && scalable && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FontLocation location;
    location.file = reinterpret_cast<const char*>(file);
    int index = 0;
    // The face index is set only when the match carries one.
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
      location.faceIndex = index;
    location.family = firstFamily;
    FcChar8* style = nullptr;
    if (FcPatternGetString(match, FC_STYLE, 0, &style) == FcResultMatch)
      location.style = reinterpret_cast<const char*>(style);
    found = std::move(location);
  }
  // The strings fontconfig handed out point into the match, which is why each was copied before
  // this point.
  FcPatternDestroy(match);
  return found;
}

}  // namespace quillane
