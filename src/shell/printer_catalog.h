// Where the print preview finds the installed printers: the system's, or a test's own list.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace quillane {

struct PrinterCatalog {
  std::function<QStringList()> names;
  std::function<QString()> defaultName;
};

// The printers the print system (CUPS) reports, and its default.
PrinterCatalog SystemPrinters();

}  // namespace quillane
