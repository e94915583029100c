// Convert True Type Font in the real window: the font dialog and the resolution dialog answered
// with the keyboard and the mouse as a user would, and Escape leaving everything as it was.
#include <gtest/gtest.h>

#include <QFontDialog>
#include <QLabel>
#include <QListView>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <cmath>
#include <functional>

#include "import/font_lookup.h"
#include "import/freetype_glyph_source.h"
#include "import/truetype_conversion.h"
#include "main_window_fixture.h"
#include "shell/resolution_dialog.h"

namespace quillane {
namespace {

// Answers each modal dialog that opens with the next handler, in order.
class ModalScript {
 public:
  explicit ModalScript(std::deque<std::function<void(QWidget*)>> steps) : steps_(std::move(steps)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // Keys go to the focused widget, so wait until the dialog has become the active window.
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == last_ || steps_.empty() || QApplication::activeWindow() != modal)
        return;
      last_ = modal;
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step(modal);
    });
    timer_.start(20);
  }
  bool Done() const { return steps_.empty(); }

 private:
  QTimer timer_;
  QWidget* last_ = nullptr;
  std::deque<std::function<void(QWidget*)>> steps_;
};

void TypeInto(const QString& text) {
  for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

void PressKey(Qt::Key key) {
  QTest::keyClick(QApplication::focusWidget(), key);
}

// Picks the family in the font dialog's family list by typing its name there.
void ChooseFamily(QWidget* dialog, const QString& family) {
  ASSERT_TRUE(qobject_cast<QFontDialog*>(dialog));
  QListView* families = dialog->findChildren<QListView*>().value(0);
  ASSERT_TRUE(families);
  QTest::mouseClick(families->viewport(), Qt::LeftButton, {},
                    families->visualRect(families->model()->index(0, 0)).center());
  ASSERT_EQ(QApplication::focusWidget(), families)
      << QApplication::focusWidget()->metaObject()->className() << " "
      << QApplication::focusWidget()->objectName().toStdString() << " active "
      << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className()
                                       : "none");
  TypeInto(family);
  ASSERT_EQ(families->currentIndex().data().toString(), family);
}

double Height(const EntityList& list) {
  double low = 1e300, high = -1e300;
  for (const Entity& e : list) {
    low = std::min({low, e.start.y, e.end.y});
    high = std::max({high, e.start.y, e.end.y});
  }
  return high - low;
}

TEST_F(MainWindowTest, ConvertingAFontThroughBothDialogs) {
  int linesBefore = -1, linesAfter = -1;
  int resolution = -1;
  ModalScript script({
      [](QWidget* dialog) {
        ChooseFamily(dialog, "DejaVu Sans");
        PressKey(Qt::Key_Return);
      },
      [&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Character Resolution");
        auto* slider = dialog->findChild<QSlider*>("sldResolution");
        ASSERT_TRUE(slider);
        EXPECT_EQ(slider->value(), 50);
        ASSERT_EQ(QApplication::focusWidget(), slider);
        auto* preview = dialog->findChild<OutlinePreview*>();
        linesBefore = static_cast<int>(preview->Entities().size());
        for (int i = 0; i < 20; ++i) PressKey(Qt::Key_Right);
        resolution = slider->value();
        EXPECT_EQ(dialog->findChild<QLabel*>("lblResolution")->text(), "70");
        linesAfter = static_cast<int>(preview->Entities().size());
        PressKey(Qt::Key_Return);
      },
  });
  window_->toolBands().Action("miTTFontImport")->trigger();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(resolution, 70);
  EXPECT_GT(linesBefore, 0);
  EXPECT_GT(linesAfter, linesBefore);  // the O beside the A follows its curves more closely

  const Editor& editor = window_->editor();
  EXPECT_NEAR(Height(editor.Set()['A'].entities), 21.0, 1e-9);
  EXPECT_EQ(editor.Set()['O'].entities.back().chain, 2);
  EXPECT_EQ(editor.TrueTypeFont().family, "DejaVu Sans");
  // Typing a family keeps the upright style the dialog showed, not the family's first style in
  // the list (Oblique for DejaVu Sans).
  EXPECT_EQ(editor.TrueTypeFont().style, "Book");
  EXPECT_FALSE(editor.TrueTypeFont().italic);
  EXPECT_TRUE(editor.Changed());
  EXPECT_EQ(Pane("sbarEdit"), "EDIT");
  EXPECT_TRUE(window_->windowTitle().endsWith("Untitled"));
  EXPECT_EQ(window_->findChild<QWidget*>("Progress")->isVisible(), false);
}

TEST_F(MainWindowTest, EscapeInTheResolutionDialogLeavesTheSetAlone) {
  ModalScript script({
      [](QWidget* dialog) {
        ChooseFamily(dialog, "DejaVu Serif");
        PressKey(Qt::Key_Return);
      },
      [](QWidget*) { PressKey(Qt::Key_Escape); },
  });
  window_->toolBands().Action("miTTFontImport")->trigger();
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(window_->editor().Set() == CharacterSet{});
  EXPECT_FALSE(window_->editor().Changed());
  // The font chosen stays the dialog's starting font.
  EXPECT_EQ(window_->editor().TrueTypeFont().family, "DejaVu Serif");
}

TEST_F(MainWindowTest, CentreLinesChosenInTheResolutionDialog) {
  std::size_t outlineLines = 0, centreLines = 0;
  ModalScript script({
      [](QWidget* dialog) {
        ChooseFamily(dialog, "DejaVu Sans");
        PressKey(Qt::Key_Return);
      },
      [&](QWidget* dialog) {
        auto* preview = dialog->findChild<OutlinePreview*>();
        outlineLines = preview->Entities().size();
        auto* choice = dialog->findChild<QRadioButton*>("optCentreLines");
        QTest::mouseClick(choice, Qt::LeftButton, {}, choice->rect().center());
        EXPECT_TRUE(choice->isChecked());
        centreLines = preview->Entities().size();
        // The O stands beside the A with its arcs whole: each arc's ends on its circle.
        std::size_t arcs = 0;
        for (const Entity& e : preview->Entities()) {
          if (!e.IsArc()) continue;
          ++arcs;
          EXPECT_NEAR(std::hypot(e.start.x - e.center.x, e.start.y - e.center.y),
                      std::hypot(e.end.x - e.center.x, e.end.y - e.center.y), 1e-6);
        }
        EXPECT_GT(arcs, 0u);
        PressKey(Qt::Key_Return);
      },
  });
  window_->toolBands().Action("miTTFontImport")->trigger();
  EXPECT_TRUE(script.Done());
  EXPECT_LT(centreLines, outlineLines);
  // The O is one closed stroke down the middle of its ring; the widths are the outlines' widths.
  const CharacterSet& set = window_->editor().Set();
  const EntityList& o = set['O'].entities;
  ASSERT_FALSE(o.empty());
  for (const Entity& e : o) EXPECT_EQ(e.chain, o.front().chain);
  EXPECT_GT(set['O'].width, 1.0);
  EXPECT_TRUE(window_->editor().Changed());
}

TEST_F(MainWindowTest, AGenericFamilyConvertsTheFontItStandsFor) {
  ModalScript script({
      [](QWidget* dialog) {
        ChooseFamily(dialog, "Sans Serif");
        PressKey(Qt::Key_Return);
      },
      [](QWidget*) { PressKey(Qt::Key_Return); },
  });
  window_->toolBands().Action("miTTFontImport")->trigger();
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(messages_.empty()) << messages_.front().toStdString();
  EXPECT_NE(window_->editor().TrueTypeFont().family, "Sans Serif");
  EXPECT_NEAR(Height(window_->editor().Set()['A'].entities), 21.0, 1e-9);
}

TEST_F(MainWindowTest, ThePreviewFollowsTheSliderKeys) {
  // The preview traces O, all curves, so every resolution gives another number of lines.
  const std::optional<FontLocation> font = FindInstalledFont({"DejaVu Sans", "Book", false, false});
  ASSERT_TRUE(font);
  GlyphSourceOpened opened = OpenFreeTypeGlyphSource({font->file, 0, 20.25});
  ASSERT_TRUE(opened.source);
  GlyphSource& source = *opened.source;
  auto trace = [&](int resolution) {
    return GlyphToEntities(source, 'O', CurveStep(resolution), 1.0).entities;
  };
  ResolutionDialog dialog(
      TraceChoice(50), [&](const TraceChoice& choice) { return trace(choice.resolution); },
      window_.get());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QApplication::setActiveWindow(&dialog);
  auto* preview = dialog.findChild<OutlinePreview*>();
  std::vector<std::size_t> counts{preview->Entities().size()};
  PressKey(Qt::Key_End);
  counts.push_back(preview->Entities().size());
  PressKey(Qt::Key_Home);
  counts.push_back(preview->Entities().size());
  EXPECT_EQ(counts,
            (std::vector<std::size_t>{trace(50).size(), trace(100).size(), trace(0).size()}));
  EXPECT_LT(counts[2], counts[0]);
  EXPECT_LT(counts[0], counts[1]);
  EXPECT_EQ(dialog.Resolution(), 0);
}

}  // namespace
}  // namespace quillane
