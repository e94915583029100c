// The user's application-data folder as the platform reports it, and the data folders under it.
#pragma once

#include <string>

#include "model/settings_folders.h"

namespace quillane {

// The per-user data location without trailing separator, in the file system's encoding; empty
// when the platform cannot supply one.
std::string GetAppDataFolder();

// The maker and version folders under GetAppDataFolder().
DataFolders UserDataFolders();

}  // namespace quillane
