// QSettings behind the settings store port. Values are UTF-8 in the core and QString here.
#include "shell/qsettings_store.h"

#include <QStringList>

#include "model/version.h"

namespace quillane {
namespace {

QString KeyPath(std::string_view section, std::string_view key) {
  return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + '/' +
         QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

}  // namespace

QSettingsStore::QSettingsStore()
    : settings_(QSettings::IniFormat, QSettings::UserScope, QString::fromUtf8(kMakerName),
                QString::fromStdString(SettingsApplicationName())) {}

QSettingsStore::QSettingsStore(const QString& iniFile) : settings_(iniFile, QSettings::IniFormat) {}

std::optional<std::string> QSettingsStore::Read(std::string_view section,
                                                std::string_view key) const {
  const QVariant value = settings_.value(KeyPath(section, key));
  if (!value.isValid()) return std::nullopt;
  // A hand-edited value with an unquoted comma comes back from the INI reader as a list; give
  // the text as it stood in the file rather than losing it.
  if (value.typeId() == QMetaType::QStringList)
    return value.toStringList().join(", ").toStdString();
  if (!value.canConvert<QString>()) return std::nullopt;
  return value.toString().toStdString();
}

void QSettingsStore::Write(std::string_view section, std::string_view key, std::string_view value) {
  settings_.setValue(KeyPath(section, key),
                     QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

bool QSettingsStore::Sync() {
  settings_.sync();
  return settings_.status() == QSettings::NoError;
}

}  // namespace quillane
