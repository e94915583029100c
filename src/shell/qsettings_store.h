// The settings store kept by QSettings in the user's INI file
// (<config>/Brenvale Software/Quillane Editor v1.ini).
#pragma once

#include <QSettings>

#include "model/settings_store.h"

namespace quillane {

// Sections and keys keep the program's own names ("General", "Grid On"); QSettings encodes what
// INI cannot hold ("[%General]", "Grid%20On") and decodes it again on reading.
class QSettingsStore : public SettingsStore {
 public:
  // The user's store, addressed by the maker and the settings application name.
  QSettingsStore();
  // A store in the given INI file, for tools and tests.
  explicit QSettingsStore(const QString& iniFile);

  // A settings file that is not text (a binary file, UTF-16, a damaged copy) is renamed to
  // NAME.bad before QSettings sees it, so the defaults are used and the file is kept for the user
  // to look at; Notice() then says so.
  std::string Notice() const override { return notice_; }

  std::optional<std::string> Read(std::string_view section, std::string_view key) const override;
  void Write(std::string_view section, std::string_view key, std::string_view value) override;

  // Writes pending changes to the file; false (with the reason) when it could not be written.
  bool Sync(std::string* error = nullptr) override;
  QString FileName() const { return settings_.fileName(); }

 private:
  std::string notice_;
  mutable QSettings settings_;
};

}  // namespace quillane
