// QStandardPaths supplies the per-user data location (it follows XDG_DATA_HOME).
#include "shell/data_folders.h"

#include <QFile>
#include <QStandardPaths>

namespace quillane {

std::string GetAppDataFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
  return QFile::encodeName(folder).toStdString();
}

DataFolders UserDataFolders() {
  return DataFoldersUnder(GetAppDataFolder());
}

}  // namespace quillane
