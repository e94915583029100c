// Import Font and Export Font: fonts of other programs in and out through the format layer.
#include "editor/editor.h"
#include "import/font_format.h"
#include "model/file_names.h"

namespace quillane {
namespace {

constexpr const char* kImportFailed = "Could not import font!\r\n\r\n";
constexpr const char* kExportFailed = "Could not export font!\r\n\r\n";

std::string Counted(std::size_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string ImportSummary(const FontRead& read, const std::string& path) {
  std::string text =
      "Imported " + Counted(read.glyphsRead, "character", "characters") + " from " + path;
  if (read.skippedRecords > 0)
    text +=
        "; " + Counted(read.skippedRecords, "malformed record", "malformed records") + " skipped";
  if (read.skippedGlyphs > 0)
    text += "; " +
            Counted(read.skippedGlyphs, "glyph without a character code",
                    "glyphs without a character code") +
            " skipped";
  for (const std::string& warning : read.warnings) text += "; " + warning;
  return text;
}

}  // namespace

void Editor::ImportFont() {
  if (!ConfirmDiscard()) return;
  const std::optional<std::string> path =
      ui_.AskFileName({false, "Import Font", FontFileFilter(false)});
  if (path) ImportFontFile(*path);
}

void Editor::ImportFontFile(const std::string& path) {
  // A file that cannot be read leaves the set as it was, like Open.
  FontRead read = ReadFontFile(path, ReadLimitBytes(settings_));
  if (!read.ok) {
    ui_.ShowMessage(kImportFailed + read.error, MessageButtons::kOk, MessageIcon::kWarning);
    return;
  }
  ReplaceSet(std::move(read.set));
  // The set is not the file it came from: Save must ask for a ".chr" name, and the prompt on
  // closing must guard the imported work.
  currentFile_.clear();
  ui_.SetTitle(Title());
  SetEditFlag();
  ui_.SetStatusText(StatusPane::kMessage, ImportSummary(read, path));
}

void Editor::ExportFont() {
  const std::string filter = FontFileFilter(true);
  const std::optional<std::string> path = ui_.AskFileName({true, "Export Font", filter});
  if (path) ExportFontTo(WithDefaultExtension(*path, FilterExtension(filter, 0)));
}

bool Editor::ExportFontTo(const std::string& path) {
  CommitWidthText();
  if (activeTab_ == Tab::kCharacterEditor) CommitActive();
  const FontFileWrite write = WriteFontFile(path, set_);
  if (!write.ok) {
    ui_.ShowMessage(kExportFailed + write.error, MessageButtons::kOk, MessageIcon::kWarning);
    return false;
  }
  std::string text =
      "Exported " + Counted(write.glyphsWritten, "character", "characters") + " to " + path;
  if (write.skippedGlyphs > 0)
    text += "; " + Counted(write.skippedGlyphs, "control character", "control characters") +
            " left out (the format cannot name them)";
  ui_.SetStatusText(StatusPane::kMessage, text);
  return true;
}

}  // namespace quillane
