// Print through the real window offscreen: Ctrl+P opens the preview of the active viewport, Print
// with no printer installed saves one page of vector lines as a PDF, the setup dialog lists the
// printers, refuses a bad copies count and applies black and white at once, and Save to File
// writes the preview's picture or says why it could not.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "display/print_page.h"
#include "main_window_fixture.h"
#include "shell/print_preview_dialog.h"
#include "shell/print_setup_dialog.h"
#include "support/pdf_reading.h"

namespace quillane {
namespace {

using namespace quillane::testing_pdf;

// Runs `open`, which must start a modal dialog of type T; `drive` gets it while it shows. A
// dialog `drive` leaves open is closed for it, so a failing test cannot hang.
template <typename T>
void WithModal(const std::function<void()>& open, const std::function<void(T*)>& drive) {
  bool seen = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!dialog) {
      timer.start(10);  // not up yet: look again while `open` runs
      return;
    }
    seen = true;
    drive(dialog);
    if (dialog->isVisible()) dialog->reject();
  });
  timer.start(0);
  open();
  EXPECT_TRUE(seen) << "no modal " << T::staticMetaObject.className();
}

template <typename T>
T* Child(QWidget* parent, const char* name) {
  T* child = parent->findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name;
  return child;
}

void Click(QWidget* parent, const char* name) {
  if (auto* button = Child<QAbstractButton>(parent, name))
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void TypeInto(QLineEdit* box, const QString& text) {
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClicks(box, text);
}

int ColouredPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      count += c.red() != c.green() || c.green() != c.blue();
    }
  }
  return count;
}

class PrintPreviewTest : public MainWindowTest {
 protected:
  PrintPreviewTest() {
    // A character with a stroke, a selected arc and its width box.
    EntityList& active = window_->editor().MutableActiveEntities();
    active = {MakeLine({0, 0}, {8, 12}),
              MakeArc(EntityKind::kArcCounterClockwise, {8, 12}, {8, 4}, {8, 8})};
    active[1].selected = true;
    window_->RequestRedraw();
    UsePrinters({}, {});
  }

  void UsePrinters(QStringList names, QString defaultName) {
    window_->SetPrinterCatalog({[names] { return names; }, [defaultName] { return defaultName; }});
  }

  // Ctrl+P where the user's keys go, then `drive` the preview. The main window is made active
  // first, as a user's click would: a closed dialog hands the focus back only through the window
  // system.
  void WithPreview(const std::function<void(PrintPreviewDialog*)>& drive) {
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    WithModal<PrintPreviewDialog>(
        [focus] { QTest::keyClick(focus, Qt::Key_P, Qt::ControlModifier); }, drive);
  }

  void WithSetup(PrintPreviewDialog* preview, const std::function<void(PrintSetupDialog*)>& drive) {
    WithModal<PrintSetupDialog>([preview] { Click(preview, "cmdSetup"); }, drive);
  }

  QString Stored(const char* section, const char* key) {
    return QString::fromStdString(store_.Read(section, key).value_or("<none>"));
  }
};

TEST_F(PrintPreviewTest, PrintWithNoPrinterSavesOnePageOfVectorLinesAsPdf) {
  const std::string pdf = Path("page.pdf");
  answers_ = {MessageAnswer::kYes};
  fileNames_ = {Path("page")};  // typed without its extension
  WithPreview([&](PrintPreviewDialog* preview) {
    EXPECT_EQ(preview->objectName(), "frmPrintPreview");
    // The box has the page's shape and lies below the buttons, inside the window.
    const QRect box = preview->PreviewBox()->geometry();
    const PageWindow page = preview->Page();
    EXPECT_NEAR(double(box.width()) / box.height(), page.width / page.height, 0.02);
    EXPECT_TRUE(preview->rect().contains(box));
    EXPECT_GT(box.top(), Child<QPushButton>(preview, "cmdPrint")->geometry().bottom());
    Click(preview, "cmdPrint");
    EXPECT_TRUE(preview->isVisible()) << "the preview stays open after printing";
    Click(preview, "cmdCancel");
  });
  ASSERT_FALSE(messages_.empty());
  EXPECT_TRUE(messages_.front().contains("No printer is installed"));
  EXPECT_EQ(PdfInfo(QString::fromStdString(pdf), "Pages"), "1");
  const QByteArray streams = PdfStreams(QString::fromStdString(pdf));
  EXPECT_GT(PdfLineOperators(streams), 20);
  EXPECT_FALSE(streams.contains("/Subtype /Image"));
  // What was printed is remembered; the preview's place too.
  EXPECT_EQ(Stored("Printer", "Print Viewport Orientation"), "1");
  EXPECT_EQ(Stored("Printer", "Print Viewport BW"), "0");
  EXPECT_NE(Stored("Startup", "Print Preview Width"), "<none>");
}

TEST_F(PrintPreviewTest, DecliningThePdfOrItsFileNameWritesNothing) {
  answers_ = {MessageAnswer::kNo, MessageAnswer::kYes};
  WithPreview([&](PrintPreviewDialog* preview) {
    Click(preview, "cmdPrint");  // declined
    Click(preview, "cmdPrint");  // accepted, then the file dialog is cancelled
  });
  EXPECT_EQ(messages_.size(), 2u);
  EXPECT_EQ(dialogTitles_, std::vector<std::string>{"Save As"});
}

TEST_F(PrintPreviewTest, SetupListsThePrintersAndRefusesCopiesOutsideOneTo999) {
  UsePrinters({"Office Laser", "Plotter"}, "Plotter");
  WithPreview([&](PrintPreviewDialog* preview) {
    WithSetup(preview, [&](PrintSetupDialog* setup) {
      auto* printers = Child<QComboBox>(setup, "cmbPrinters");
      ASSERT_EQ(printers->count(), 2);
      EXPECT_EQ(printers->currentText(), "Plotter");
      EXPECT_EQ(setup->findChild<QLabel*>("lblNoPrinter"), nullptr);
      auto* copies = Child<QLineEdit>(setup, "txtCopies");
      EXPECT_EQ(copies->text(), "1");
      for (const char* bad : {"0", "1000", "2.5", "", "x"}) {
        const std::size_t before = messages_.size();
        TypeInto(copies, bad);
        Click(setup, "cmdOk");
        EXPECT_TRUE(setup->isVisible()) << bad;
        ASSERT_EQ(messages_.size(), before + 1) << bad;
        EXPECT_EQ(messages_.back(), kCopiesRefused);
        EXPECT_EQ(copies->text(), "1") << "the count in force is put back";
      }
      printers->setCurrentIndex(0);
      Click(setup, "optLandscape");
      TypeInto(copies, "3");
      Click(setup, "cmdOk");
      EXPECT_FALSE(setup->isVisible());
    });
    EXPECT_EQ(preview->Choice().copies, 3);
    EXPECT_EQ(preview->Choice().orientation, kLandscape);
    EXPECT_EQ(preview->Choice().printerName, "Office Laser");
    // Landscape: the box turns wider than high.
    const QRect box = preview->PreviewBox()->geometry();
    EXPECT_GT(box.width(), box.height());
    // Cancel keeps what Ok confirmed.
    WithSetup(preview, [&](PrintSetupDialog* setup) {
      EXPECT_EQ(Child<QLineEdit>(setup, "txtCopies")->text(), "3");
      EXPECT_TRUE(Child<QRadioButton>(setup, "optLandscape")->isChecked());
      Click(setup, "optPortrait");
      Click(setup, "cmdCancel");
    });
    EXPECT_EQ(preview->Choice().orientation, kLandscape);
    EXPECT_EQ(preview->Choice().copies, 3);
  });
}

TEST_F(PrintPreviewTest, BlackAndWhiteAppliesAtOnceEvenWhenSetupIsCancelled) {
  WithPreview([&](PrintPreviewDialog* preview) {
    EXPECT_GT(ColouredPixels(preview->PreviewImage()), 0);
    WithSetup(preview, [&](PrintSetupDialog* setup) {
      EXPECT_NE(setup->findChild<QLabel*>("lblNoPrinter"), nullptr);
      auto* bw = Child<QCheckBox>(setup, "chkBW");
      EXPECT_FALSE(bw->isChecked());
      QTest::mouseClick(bw, Qt::LeftButton, {}, QPoint(8, bw->height() / 2));
      EXPECT_TRUE(preview->BlackAndWhite());
      Click(setup, "cmdCancel");
    });
    EXPECT_TRUE(preview->BlackAndWhite());
    const QImage picture = preview->PreviewImage();
    EXPECT_EQ(ColouredPixels(picture), 0);
    // Still a drawing, on the Background colour.
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white));
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20);
  });
}

// The part of a picture that is not its corner's colour, as fractions of its size.
QRectF DrawnPart(const QImage& image) {
  const QRgb background = image.pixel(0, 0);
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return QRectF(double(left) / image.width(), double(top) / image.height(),
                double(right - left) / image.width(), double(bottom - top) / image.height());
}

TEST_F(PrintPreviewTest, SaveToFileWritesThePageAtThePictureResolutionOrPdfAndReportsFailures) {
  const std::string png = Path("preview.png");
  const std::string bmp = Path("preview.bmp");
  const std::string pdf = Path("preview.pdf");
  const std::string blocked = Path("missing-folder/preview.bmp");
  // A read-only picture is refused and keeps its content.
  const std::string readOnly = Path("kept.bmp");
  {
    QFile kept(QString::fromStdString(readOnly));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("old");
  }
  QFile::setPermissions(QString::fromStdString(readOnly), QFile::ReadOwner | QFile::ReadUser);
  fileNames_ = {Path("preview"), bmp, pdf, blocked, readOnly};
  QImage box;
  QRectF paper;
  WithPreview([&](PrintPreviewDialog* preview) {
    box = preview->PreviewImage();
    paper = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                        QPageLayout::Millimeter)
                .paintRect(QPageLayout::Inch);
    auto* dpi = Child<QComboBox>(preview, "cmbImageDpi");
    EXPECT_EQ(dpi->currentText(), "300 dpi");
    Click(preview, "cmdSave");  // a bare name: a PNG picture
    // The smallest resolution for the rest, chosen from the keyboard: Alt+R to the box, Home.
    QApplication::setActiveWindow(preview);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), dpi);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    EXPECT_EQ(preview->ImageDpi(), 96);
    for (int i = 0; i < 4; ++i) Click(preview, "cmdSave");
    Click(preview, "cmdSave");  // cancelled: nothing happens
  });
  // The page at 300 dots per inch, said so in the file, showing what the preview box shows.
  const QImage picture(QString::fromStdString(png), "PNG");
  EXPECT_EQ(picture.width(), std::lround(paper.width() * 300));
  EXPECT_EQ(picture.height(), std::lround(paper.height() * 300));
  EXPECT_NEAR(picture.dotsPerMeterX() * 0.0254, 300.0, 0.5);
  const QRectF drawn = DrawnPart(picture), shown = DrawnPart(box);
  EXPECT_NEAR(drawn.left(), shown.left(), 0.02);
  EXPECT_NEAR(drawn.top(), shown.top(), 0.02);
  EXPECT_NEAR(drawn.width(), shown.width(), 0.02);
  EXPECT_NEAR(drawn.height(), shown.height(), 0.02);

  QFile bmpFile(QString::fromStdString(bmp));
  ASSERT_TRUE(bmpFile.open(QIODevice::ReadOnly));
  EXPECT_EQ(bmpFile.read(2), "BM");
  EXPECT_EQ(QImage(QString::fromStdString(bmp)).width(), std::lround(paper.width() * 96));
  EXPECT_EQ(PdfInfo(QString::fromStdString(pdf), "Pages"), "1");
  ASSERT_EQ(messages_.size(), 2u);
  for (const QString& message : messages_) {
    EXPECT_TRUE(message.startsWith("Error writing file!")) << message.toStdString();
    EXPECT_GT(message.size(), QString("Error writing file!\r\n\r\n").size()) << "a reason";
  }
  QFile kept(QString::fromStdString(readOnly));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "old");
  EXPECT_EQ(dialogTitles_.size(), 6u);
  // The choice is kept for the next time.
  EXPECT_EQ(Stored("Printer", "Print Image Resolution"), "96");
}

}  // namespace
}  // namespace quillane

namespace quillane {
namespace {

TEST_F(PrintPreviewTest, ThePreviewComesBackWhereItWasAndNeverOffScreen) {
  QSize resized;
  WithPreview([&](PrintPreviewDialog* preview) {
    resized = preview->size() + QSize(120, 90);
    preview->resize(resized);
    // The box follows the window: still the page's shape, inside it.
    const QRect box = preview->PreviewBox()->geometry();
    EXPECT_TRUE(preview->rect().contains(box));
    EXPECT_GT(box.height(), 0);
    QTest::keyClick(preview, Qt::Key_Escape);
  });
  WithPreview([&](PrintPreviewDialog* preview) { EXPECT_EQ(preview->size(), resized); });

  // A stored place far off every screen is brought back onto the screen.
  store_.Write("Startup", "Print Preview Left", "2000000");
  store_.Write("Startup", "Print Preview Top", "2000000");
  WithPreview([&](PrintPreviewDialog* preview) {
    const QRect screen = preview->screen()->availableGeometry();
    EXPECT_TRUE(screen.intersects(preview->frameGeometry()));
    EXPECT_TRUE(screen.contains(preview->geometry().center()));
  });
}

}  // namespace
}  // namespace quillane
