// Version strings.
#include "model/version.h"

namespace quillane {

// Composes version strings from the product name and version constants; the settings name uses
// only the major number, so it stays the same across minor versions.
std::string VersionNumber() {
  std::string minor = std::to_string(kVersionMinor);
  // Pads a one-digit minor: 5 becomes "05", giving "1.05".
  if (minor.size() < 2) minor.insert(0, "0");
  return std::to_string(kVersionMajor) + "." + minor;
}

std::string VersionTitle() {
  return std::string(kProductName) + " v" + VersionNumber();
}

std::string VersionLine(const std::string& program) {
  return program + " (" + kProductName + ") " + VersionNumber();
}

std::string SettingsApplicationName() {
  return std::string(kProductName) + " v" + std::to_string(kVersionMajor);
}

}  // namespace quillane
