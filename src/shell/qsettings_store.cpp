// QSettings behind the settings store port. Values are UTF-8 in the core and QString here.
#include "shell/qsettings_store.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include "model/version.h"

namespace quillane {
namespace {

constexpr qint64 kInspectedBytes = 1 << 20;

QString KeyPath(std::string_view section, std::string_view key) {
  return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + '/' +
         QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

// Where QSettings keeps the user's INI file on this platform (it follows XDG_CONFIG_HOME).
QString UserIniFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
         QString::fromUtf8(kMakerName) + "/" + QString::fromStdString(SettingsApplicationName()) +
         ".ini";
}

// QSettings reads whatever it is given and keeps the fragments it understands; a file that is not
// text is set aside instead, so the user's real settings (if it was a damaged copy) can still be
// recovered by hand. NUL bytes and other control characters are what no INI text holds (UTF-16
// text is full of NULs); a stray Latin-1 letter is not enough to lose the settings. Returns the
// message for the user, or nothing.
std::string SetAsideIfNotText(const QString& iniFile) {
  QFile file(iniFile);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return {};
  // A settings file is a few kilobytes; the start of anything larger tells enough.
  const QByteArray start = file.read(kInspectedBytes);
  file.close();
  bool text = true;
  for (const char c : start) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') text = false;
  }
  if (text) return {};
  const QString bad = iniFile + ".bad";
  QFile::remove(bad);
  if (!QFile::rename(iniFile, bad))
    return "The settings file " + iniFile.toStdString() +
           " is not a text file and could not be set aside; the default settings are used.";
  return "The settings file " + iniFile.toStdString() + " is not a text file. It was kept as " +
         bad.toStdString() + " and the default settings are used.";
}

}  // namespace

QSettingsStore::QSettingsStore()
    : notice_(SetAsideIfNotText(UserIniFile())),
      settings_(QSettings::IniFormat, QSettings::UserScope, QString::fromUtf8(kMakerName),
                QString::fromStdString(SettingsApplicationName())) {}

QSettingsStore::QSettingsStore(const QString& iniFile)
    : notice_(SetAsideIfNotText(iniFile)), settings_(iniFile, QSettings::IniFormat) {}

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

bool QSettingsStore::Sync(std::string* error) {
  settings_.sync();
  if (settings_.status() == QSettings::NoError) return true;
  if (error)
    *error = "The settings could not be written to " + settings_.fileName().toStdString() +
             (settings_.status() == QSettings::AccessError
                  ? ": the file or its folder cannot be written."
                  : ": the file is damaged.") +
             "\r\nThe changes of this session are lost.";
  return false;
}

}  // namespace quillane
