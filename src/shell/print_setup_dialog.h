// The printer setup dialog: which installed printer, the orientation, the number of copies and
// black-and-white printing. Black and white applies the moment it is ticked; the rest only on Ok.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace quillane {

inline constexpr const char* kNoPrinterInstalled =
    "No printer is installed. Print saves the page as a PDF file instead.";

struct PrinterChoice {
  QString printerName;  // empty when no printer is installed
  int orientation = 1;  // 1 portrait, 2 landscape
  int copies = 0;       // 0 until set: one copy
};

class PrintSetupDialog : public QDialog {
  Q_OBJECT

 public:
  // `onBlackAndWhite` hears every tick of the check box; `refuse` shows why Ok was refused.
  PrintSetupDialog(const QStringList& printers, const PrinterChoice& current, bool blackAndWhite,
                   std::function<void(bool)> onBlackAndWhite,
                   std::function<void(const QString&)> refuse, QWidget* parent = nullptr);

  // What Ok confirmed; the choice the dialog opened with after Cancel.
  const PrinterChoice& Choice() const { return choice_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Confirm();

  PrinterChoice choice_;
  std::function<void(const QString&)> refuse_;
  QComboBox* cmbPrinters_ = nullptr;
  QRadioButton* portrait_ = nullptr;
  QRadioButton* landscape_ = nullptr;
  QLineEdit* txtCopies_ = nullptr;
  QCheckBox* chkBW_ = nullptr;
};

}  // namespace quillane
