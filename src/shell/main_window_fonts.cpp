// The font conversion's two questions: Qt's font dialog over the installed scalable fonts, and
// the resolution dialog with its preview.
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>

#include <cstdlib>
#include <utility>

#include "shell/main_window.h"
#include "shell/resolution_dialog.h"

namespace quillane {
namespace {

// The style of `family` nearest to an upright font of `weight`: the one a user who typed or
// clicked a new family expects, whatever order the family lists its styles in. Empty when the
// family has no upright style.
QString UprightStyle(const QString& family, int weight) {
  QString best;
  int bestDistance = 0;
  for (const QString& style : QFontDatabase::styles(family)) {
    if (QFontDatabase::italic(family, style)) continue;
    const int distance = std::abs(QFontDatabase::weight(family, style) - weight);
    // Condensed and other widths share the weight; the plainest name is listed by its weight
    // alone, so the shortest name wins a tie.
    if (best.isEmpty() || distance < bestDistance ||
        (distance == bestDistance && style.size() < best.size())) {
      best = style;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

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
  // When the family changes, Qt's dialog keeps the style only if the new family has one of the
  // same name, and otherwise takes the family's first listed style, which may be Oblique. An
  // upright choice stays upright, at the weight it had.
  QFont shown = dialog.currentFont();
  connect(&dialog, &QFontDialog::currentFontChanged, &dialog, [&dialog, &shown](const QFont& now) {
    const QFont before = std::exchange(shown, now);
    if (now.family() == before.family() || before.italic() || !now.italic()) return;
    const QString upright = UprightStyle(now.family(), before.weight());
    if (upright.isEmpty()) return;
    QFont font(now.family());
    font.setPointSizeF(now.pointSizeF());
    font.setStyleName(upright);
    dialog.setCurrentFont(font);
  });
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
