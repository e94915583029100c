// File > Convert True Type Font: a new set traced from an installed font. The font and the
// resolution are asked first; the conversion is built aside, so a Cancel or a font that cannot be
// used leaves the set, its file name and its changed flag exactly as they were.
#include <string>

#include "editor/editor.h"
#include "geometry/transforms.h"
#include "import/font_lookup.h"
#include "import/freetype_glyph_source.h"
#include "import/truetype_conversion.h"
#include "processing/centre_lines.h"

namespace quillane {
namespace {

constexpr const char* kProgressAction = "Converting characters";
constexpr const char* kCentreLinesAction = "Finding centre lines";

std::string UnsupportedFontText(int errorNumber, const std::string& supportAddress) {
  return std::to_string(errorNumber) +
         " - Unsupported Font Style. Please contact technical support (" + supportAddress +
         ") for additional information on this error.";
}

std::string NotInstalledText(const FontChoice& choice) {
  return "The font \"" + choice.family + "\"" +
         (choice.style.empty() ? std::string() : " (" + choice.style + ")") +
         " is not installed as an outline font.";
}

// The capital A, and an O beside it: the A shows the scale, while the O, all curves in most fonts,
// shows what the resolution changes.
EntityList ResolutionPreview(GlyphSource& source, const TraceChoice& choice, double scale) {
  const float step = CurveStep(choice.resolution);
  GlyphEntities a = GlyphToEntities(source, kCapitalA, step, scale);
  GlyphEntities o = GlyphToEntities(source, 'O', step, scale);
  if (choice.centreLines) {
    a.entities = CentreLinesOfContours(a.entities);
    o.entities = CentreLinesOfContours(o.entities);
  }
  for (const Entity& glyph : o.entities) {
    // Arcs move with their centres, or the centre-line O's arcs would bend round the A.
    Entity e = TranslateEntity(glyph, {a.width, 0.0});
    e.chain += 100;
    a.entities.push_back(e);
  }
  return std::move(a.entities);
}

}  // namespace

void Editor::ImportTrueTypeFont() {
  if (!ConfirmDiscard()) return;
  if (!ConvertTrueTypeFont()) return;
  ShowWidth();
  if (activeTab_ == Tab::kCharacterEditor) {
    LoadActive(currentCharacter_);
  } else if (activeTab_ == Tab::kCharacterSetEditor) {
    BuildSetSample();
  }
  ResetHistory();
  currentFile_.clear();
  ui_.SetTitle(Title());
  ZoomExtents();
  SetEditFlag();
  ui_.RequestRedraw();
}

bool Editor::ConvertTrueTypeFont() {
  const std::optional<FontChoice> choice = ui_.AskFont(trueTypeFont_);
  if (!choice || choice->family.empty()) return false;
  trueTypeFont_ = *choice;

  const std::optional<FontLocation> location =
      FindInstalledFont({choice->family, choice->style, choice->bold, choice->italic});
  if (!location) {
    ui_.ShowMessage(NotInstalledText(*choice), MessageButtons::kOk, MessageIcon::kWarning);
    return false;
  }
  GlyphSourceOpened opened =
      OpenFreeTypeGlyphSource({location->file, location->faceIndex, choice->pointSize});
  if (!opened.source) {
    ui_.ShowMessage(UnsupportedFontText(opened.errorNumber, settings_.supportAddress),
                    MessageButtons::kOk, MessageIcon::kWarning);
    return false;
  }
  GlyphSource& source = *opened.source;

  const double previewScale = MeasureCapitalA(source).scale;
  const std::optional<TraceChoice> choiceMade = ui_.AskCharacterResolution(
      TraceChoice(kDefaultCharacterResolution),
      [&](const TraceChoice& trace) { return ResolutionPreview(source, trace, previewScale); });
  if (!choiceMade) return false;

  const int lastCode = static_cast<int>(kCharacterCount) - 1;
  ConvertedSet converted = ConvertGlyphs(source, choiceMade->resolution, [&](int code) {
    return ui_.ShowCancellableProgress(kProgressAction, code, lastCode);
  });
  // Centre lines take longer than tracing (a few hundred milliseconds for a whole font): a pass
  // of its own behind the same window and Cancel.
  for (int code = 0; choiceMade->centreLines && !converted.cancelled && code <= lastCode; ++code) {
    if (ui_.ShowCancellableProgress(kCentreLinesAction, code, lastCode)) {
      converted.cancelled = true;
      break;
    }
    EntityList& entities = converted.set[static_cast<std::size_t>(code)].entities;
    if (!entities.empty()) entities = CentreLinesOfContours(entities);
  }
  ui_.HideProgress();
  if (converted.cancelled) return false;
  // Nothing converted: the set the user had is worth more than an empty one.
  if (converted.glyphCount == 0) {
    ui_.ShowMessage("No character could be converted from the font \"" + choice->family + "\"." +
                        (converted.loadFailures.empty() ? "" : "\r\n\r\n" + converted.loadFailures),
                    MessageButtons::kOk, MessageIcon::kWarning);
    return false;
  }

  EndRunningCommand();
  set_ = std::move(converted.set);
  if (!converted.loadFailures.empty())
    ui_.ShowMessage(converted.loadFailures, MessageButtons::kOk, MessageIcon::kWarning);
  if (!converted.scale.measured)
    ui_.SetStatusText(StatusPane::kMessage,
                      "The font's capital A has no height: the characters are unscaled.");
  return true;
}

}  // namespace quillane
