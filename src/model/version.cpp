// Version strings.
#include "model/version.h"

namespace quillane {

std::string VersionTitle() {
  std::string minor = std::to_string(kVersionMinor);
  if (minor.size() < 2) minor.insert(0, "0");
  return std::string(kProductName) + " v" + std::to_string(kVersionMajor) + "." + minor;
}

std::string SettingsApplicationName() {
  return std::string(kProductName) + " v" + std::to_string(kVersionMajor);
}

}  // namespace quillane
