// The setup dialog's controls and its Ok rule: a copies box that does not hold a whole number
// from 1 to 999 is refused with a message and the count in force is put back, rather than
// silently printing some other number of copies.
#include "shell/print_setup_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "display/print_page.h"
#include "shell/window_placement.h"

namespace quillane {

// choice_ starts as a copy of current and changes only in Confirm. The black-and-white callback
// moves into the check box's connection.
PrintSetupDialog::PrintSetupDialog(const QStringList& printers, const PrinterChoice& current,
                                   bool blackAndWhite, std::function<void(bool)> onBlackAndWhite,
                                   std::function<void(const QString&)> refuse, QWidget* parent)
    : QDialog(parent), choice_(current), refuse_(std::move(refuse)) {
  setObjectName("frmPrinterSetup");
  setWindowTitle("Printer Setup");
  auto* layout = new QVBoxLayout(this);

  auto* printerBox = new QGroupBox("Select Printer", this);
  auto* printerLayout = new QVBoxLayout(printerBox);
  cmbPrinters_ = new QComboBox(printerBox);
  cmbPrinters_->setObjectName("cmbPrinters");
  cmbPrinters_->addItems(printers);
  // The current printer, or the first one when it is no longer installed.
  cmbPrinters_->setCurrentIndex(
      std::max(0, static_cast<int>(printers.indexOf(current.printerName))));
  printerLayout->addWidget(cmbPrinters_);
  // With no printers, the empty combo box is disabled and a note says Print will save a PDF
  // instead.
  if (printers.isEmpty()) {
    cmbPrinters_->setEnabled(false);
    auto* none = new QLabel(kNoPrinterInstalled, printerBox);
    none->setObjectName("lblNoPrinter");
    none->setWordWrap(true);
    printerLayout->addWidget(none);
  }
  layout->addWidget(printerBox);

  auto* orientationBox = new QGroupBox("Orientation", this);
  auto* orientationLayout = new QHBoxLayout(orientationBox);
  portrait_ = new QRadioButton("Portrait", orientationBox);
  portrait_->setObjectName("optPortrait");
  landscape_ = new QRadioButton("Landscape", orientationBox);
  landscape_->setObjectName("optLandscape");
  (current.orientation == kPortrait ? portrait_ : landscape_)->setChecked(true);
  orientationLayout->addWidget(portrait_);
  orientationLayout->addWidget(landscape_);
  layout->addWidget(orientationBox);

  auto* form = new QFormLayout;
  txtCopies_ = new QLineEdit(this);
  txtCopies_->setObjectName("txtCopies");
  // A copies count of 0, meaning unset, is shown as 1.
  txtCopies_->setText(QString::number(current.copies > 0 ? current.copies : 1));
  form->addRow("Copies", txtCopies_);
  layout->addLayout(form);

  chkBW_ = new QCheckBox("Print Black and White", this);
  chkBW_->setObjectName("chkBW");
  chkBW_->setChecked(blackAndWhite);
  // Every toggle goes to the callback at once. Neither Ok nor Cancel repeats or reverts it.
  connect(chkBW_, &QCheckBox::toggled, this,
          [apply = std::move(onBlackAndWhite)](bool on) { apply(on); });
  layout->addWidget(chkBW_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("&Ok", QDialogButtonBox::AcceptRole);
  ok->setObjectName("cmdOk");
  // Ok is the default button, so Enter in the copies box runs Confirm.
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  cancel->setObjectName("cmdCancel");
  // Ok goes to Confirm rather than straight to accept, so the copies check runs first.
  connect(ok, &QPushButton::clicked, this, &PrintSetupDialog::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void PrintSetupDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // KeepOnScreen runs only after the base class has shown the window.
  KeepOnScreen(this);
}

void PrintSetupDialog::Confirm() {
  const std::optional<int> copies = ParseCopies(txtCopies_->text().toStdString());
  // A refusal leaves choice_ untouched and the dialog open.
  if (!copies) {
    refuse_(kCopiesRefused);
    // The box is reset to the count in force, shown as 1 when unset. It is focused and selected so
    // typing replaces it.
    txtCopies_->setText(QString::number(choice_.copies > 0 ? choice_.copies : 1));
    txtCopies_->setFocus();
    txtCopies_->selectAll();
    return;
  }
  // With an empty list, choice_.printerName keeps the name it opened with.
  if (cmbPrinters_->count() > 0) choice_.printerName = cmbPrinters_->currentText();
  // Only portrait_ is read; anything not portrait is landscape.
  choice_.orientation = portrait_->isChecked() ? kPortrait : kLandscape;
  choice_.copies = *copies;
  accept();
}

}  // namespace quillane
