// FreeType behind the GlyphSource port. Glyphs load in font units without hinting and are scaled
// here in doubles, which keeps every control point exact instead of rounding to 26.6 pixels.
#include "import/freetype_glyph_source.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "import/font_tables.h"
#include "model/file_io.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

namespace quillane {
namespace {

// Outlines come at this many times the font's size, as a rasteriser asked for 16.16 precision
// would give them; everything after the 21-unit normalisation is independent of it.
constexpr double kOutlineMagnification = 256.0;
// Font sizes are points; the outline's pixel size assumes the usual 96 dots per inch.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

// FreeType's own table of error texts, which FT_Error_String only returns when the library was
// built with them.
const char* FreeTypeErrorDescription(FT_Error error) {
#undef FTERRORS_H_
#define FT_ERROR_START_LIST switch (error) {
#define FT_ERRORDEF(e, v, s) \
  case v:                    \
    return s;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
  return "unknown error";
}

std::string FreeTypeErrorText(FT_Error error) {
  return FreeTypeErrorDescription(error);
}

struct DecomposeState {
  double scale = 1.0;
  std::vector<OutlineContour>* contours = nullptr;
  const FT_Outline* outline = nullptr;

  Point Map(const FT_Vector* v) const {
    return {static_cast<double>(v->x) * scale, static_cast<double>(v->y) * scale};
  }
};

int MoveTo(const FT_Vector* to, void* user) {
  auto* state = static_cast<DecomposeState*>(user);
  // A contour has at most as many segments as it has points: reserving that spares the
  // reallocations that otherwise dominate a conversion.
  const std::size_t index = state->contours->size();
  const FT_Outline& outline = *state->outline;
  std::size_t points = 0;
  if (index < static_cast<std::size_t>(outline.n_contours)) {
    const int first = index == 0 ? 0 : outline.contours[index - 1] + 1;
    points = static_cast<std::size_t>(std::max(0, outline.contours[index] - first + 1));
  }
  state->contours->push_back({state->Map(to), {}});
  state->contours->back().segments.reserve(points);
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto* state = static_cast<DecomposeState*>(user);
  if (state->contours->empty()) return 0;
  state->contours->back().segments.push_back({OutlineSegmentKind::kLine, {}, {}, state->Map(to)});
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* state = static_cast<DecomposeState*>(user);
  if (state->contours->empty()) return 0;
  state->contours->back().segments.push_back(
      {OutlineSegmentKind::kQuadratic, state->Map(control), {}, state->Map(to)});
  return 0;
}

int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
  auto* state = static_cast<DecomposeState*>(user);
  if (state->contours->empty()) return 0;
  state->contours->back().segments.push_back(
      {OutlineSegmentKind::kCubic, state->Map(control1), state->Map(control2), state->Map(to)});
  return 0;
}

class FreeTypeGlyphSource : public GlyphSource {
 public:
  FreeTypeGlyphSource(FT_Library library, FT_Face face, double scale, bool hasUnicodeMap)
      : library_(library), face_(face), scale_(scale), hasUnicodeMap_(hasUnicodeMap) {}
  ~FreeTypeGlyphSource() override {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  FreeTypeGlyphSource(const FreeTypeGlyphSource&) = delete;
  FreeTypeGlyphSource& operator=(const FreeTypeGlyphSource&) = delete;

  GlyphRead ReadGlyph(char32_t codePoint) override {
    GlyphRead read;
    const FT_UInt index = GlyphIndex(codePoint);
    // Index 0 is the font's "missing glyph" box: a code the font lacks stays empty.
    if (index == 0) return read;
    if (const FT_Error error = FT_Load_Glyph(
            face_, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
      Failed(index, error);
      return read;
    }
    const FT_GlyphSlot slot = face_->glyph;
    GlyphMetrics metrics;
    metrics.advanceWidth = static_cast<double>(slot->metrics.horiAdvance) * scale_;
    metrics.verticalAdvance = static_cast<double>(slot->metrics.vertAdvance) * scale_;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) {
      read.metrics = metrics;
      return read;
    }
    FT_BBox box;
    if (FT_Outline_Get_BBox(&slot->outline, &box) == 0)
      metrics.blackBoxHeight = static_cast<double>(box.yMax - box.yMin) * scale_;
    read.metrics = metrics;
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    read.contours.reserve(static_cast<std::size_t>(std::max<short>(slot->outline.n_contours, 0)));
    DecomposeState state{scale_, &read.contours, &slot->outline};
    // A damaged outline that FreeType refuses to walk counts as no outline at all: half a glyph
    // would look like a design, not like an error.
    if (const FT_Error error = FT_Outline_Decompose(&slot->outline, &funcs, &state)) {
      read.contours.clear();
      Failed(index, error);
    }
    return read;
  }

  std::string LoadFailures() const override {
    if (failed_.empty()) return {};
    std::string text = std::to_string(failed_.size()) +
                       (failed_.size() == 1 ? " glyph" : " glyphs") +
                       " of the font could not be loaded (" + FreeTypeErrorText(firstError_) + ")";
    // FreeType says what failed, not where: the file's own table directory can.
    std::string error;
    const std::optional<std::string> bytes = ReadWholeFile(file_, &error);
    const std::vector<std::string> damage =
        bytes ? DamagedFontTables(*bytes, faceIndex_) : std::vector<std::string>{};
    for (std::size_t i = 0; i < damage.size(); ++i)
      text += (i == 0 ? "; the font file is damaged: " : ", ") + damage[i];
    return text + ".";
  }

  void SetFile(const std::string& file, int faceIndex) {
    file_ = file;
    faceIndex_ = faceIndex;
  }

 private:
  void Failed(FT_UInt index, FT_Error error) {
    if (failed_.empty()) firstError_ = error;
    failed_.insert(index);
  }

  FT_UInt GlyphIndex(char32_t codePoint) {
    if (hasUnicodeMap_) return FT_Get_Char_Index(face_, codePoint);
    // Symbol fonts map their glyphs to the private-use page F000, or to the byte itself.
    if (codePoint < 0x100) {
      if (const FT_UInt index = FT_Get_Char_Index(face_, 0xF000 + codePoint)) return index;
    }
    return FT_Get_Char_Index(face_, codePoint);
  }

  FT_Library library_;
  FT_Face face_;
  double scale_;
  bool hasUnicodeMap_;
  std::string file_;
  int faceIndex_ = 0;
  std::set<FT_UInt> failed_;  // glyph indexes, each counted once however often it is asked for
  FT_Error firstError_ = 0;
};

}  // namespace

GlyphSourceOpened OpenFreeTypeGlyphSource(const FontFace& font) {
  GlyphSourceOpened opened;
  FT_Library library = nullptr;
  if (const FT_Error error = FT_Init_FreeType(&library)) {
    opened.errorNumber = error;
    opened.error = FreeTypeErrorText(error);
    return opened;
  }
  // A device or pipe named as a font would have FreeType read forever; refuse it first.
  std::string refusal;
  const int fd = OpenFileForReading(font.file, kDefaultReadLimit, &refusal);
  if (fd < 0) {
    FT_Done_FreeType(library);
    opened.errorNumber = FT_Err_Cannot_Open_Resource;
    opened.error = refusal;
    return opened;
  }
  ::close(fd);
  FT_Face face = nullptr;
  FT_Error error = FT_New_Face(library, font.file.c_str(), font.faceIndex, &face);
  // Only outline fonts can be traced: a bitmap-only face has nothing to follow.
  if (!error && !FT_IS_SCALABLE(face)) error = FT_Err_Invalid_File_Format;
  if (!error && face->units_per_EM == 0) error = FT_Err_Invalid_File_Format;
  if (error) {
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    opened.errorNumber = error;
    opened.error = FreeTypeErrorText(error);
    return opened;
  }
  const bool unicode = FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0;
  if (!unicode) FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
  const double pointSize = font.pointSize > 0.0 ? font.pointSize : FontFace{}.pointSize;
  const double scale =
      kOutlineMagnification * pointSize * kPixelsPerPoint / static_cast<double>(face->units_per_EM);
  auto source = std::make_unique<FreeTypeGlyphSource>(library, face, scale, unicode);
  source->SetFile(font.file, static_cast<int>(font.faceIndex));
  opened.source = std::move(source);
  return opened;
}

}  // namespace quillane
