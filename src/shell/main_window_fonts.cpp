// The font conversion's two questions: Qt's font dialog over the installed scalable fonts, and
// the resolution dialog with its preview.
#include <QFontDialog>
#include <QFontInfo>

#include "shell/main_window.h"
#include "shell/resolution_dialog.h"

namespace quillane {

std::optional<FontChoice> MainWindow::AskFont(const FontChoice& preset) {
  QFont font(QString::fromStdString(preset.family));
  if (preset.pointSize > 0.0) font.setPointSizeF(preset.pointSize);
  font.setBold(preset.bold);
  font.setItalic(preset.italic);
  if (!preset.style.empty()) font.setStyleName(QString::fromStdString(preset.style));
  // Qt's own dialog, not the desktop's: it can be limited to outline fonts, and it looks and
  // behaves the same everywhere.
  QFontDialog dialog(font, this);
  dialog.setObjectName("dlgFont");
  dialog.setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::ScalableFonts);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QFont chosen = dialog.selectedFont();
  // The list also offers generic names ("Sans Serif", "Monospace"); the font Qt resolves them to is
  // the one whose sample the user saw, and the one fontconfig must find.
  const QFontInfo resolved(chosen);
  FontChoice choice;
  choice.family = resolved.family().toStdString();
  choice.style = resolved.styleName().toStdString();
  choice.bold = chosen.bold();
  choice.italic = chosen.italic();
  choice.pointSize = chosen.pointSizeF() > 0.0 ? chosen.pointSizeF() : preset.pointSize;
  return choice;
}

std::optional<TraceChoice> MainWindow::AskCharacterResolution(
    const TraceChoice& initial, const std::function<EntityList(const TraceChoice&)>& preview) {
  ResolutionDialog dialog(initial, preview, this);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

}  // namespace quillane
