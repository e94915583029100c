// The per-user data folders that hold the toolbar layout files, and their creation. The shell
// supplies the user's application-data folder; everything else is decided here.
#pragma once

#include <string>
#include <string_view>

namespace quillane {

struct DataFolders {
  std::string maker;    // <application data>/Brenvale Software
  std::string version;  // <maker>/Quillane Editor v1.00

  // False when the application-data folder was unknown: there is then nowhere to keep layouts.
  bool Known() const { return !maker.empty() && !version.empty(); }
};

// The folders under `appDataFolder` (trailing separators ignored). An empty `appDataFolder` gives
// empty paths rather than folders at the root of the file system.
DataFolders DataFoldersUnder(std::string_view appDataFolder);

// True when the path names an existing file or folder.
bool FolderExists(const std::string& path);

// Creates the maker folder, then the version folder, each only when missing. False when the
// folders are unknown or one could not be created (`error` then says why).
bool EnsureDataFolders(const DataFolders& folders, std::string* error = nullptr);

// "default.tlb" (the built-in layout) and "layout.tlb" (the user's) in the version folder; empty
// when the folders are unknown.
std::string DefaultLayoutPath(const DataFolders& folders);
std::string UserLayoutPath(const DataFolders& folders);

}  // namespace quillane
