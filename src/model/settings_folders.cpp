// Data folder paths and their creation, with std::filesystem so the core stays free of Qt.
#include "model/settings_folders.h"

#include <filesystem>
#include <system_error>

#include "model/version.h"

namespace quillane {
namespace {

std::string LayoutPath(const DataFolders& folders, std::string_view file) {
  if (!folders.Known()) return {};
  return folders.version + "/" + std::string(file);
}

bool CreateFolder(const std::string& path, std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return true;
  // create_directories also supplies a missing application-data folder on a fresh account.
  std::filesystem::create_directories(path, ec);
  if (!ec && std::filesystem::is_directory(path, ec)) return true;
  if (error) *error = "Cannot create the folder " + path + (ec ? ": " + ec.message() : "");
  return false;
}

}  // namespace

DataFolders DataFoldersUnder(std::string_view appDataFolder) {
  if (appDataFolder.empty()) return {};
  while (appDataFolder.size() > 1 && appDataFolder.back() == '/') appDataFolder.remove_suffix(1);
  std::string base(appDataFolder);
  if (base.back() != '/') base += '/';
  DataFolders folders;
  folders.maker = base + kMakerName;
  // The version folder carries the full version ("v1.00"), which is exactly the version title.
  folders.version = folders.maker + "/" + VersionTitle();
  return folders;
}

bool FolderExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

bool EnsureDataFolders(const DataFolders& folders, std::string* error) {
  if (!folders.Known()) {
    if (error) *error = "The application data folder is unknown";
    return false;
  }
  return CreateFolder(folders.maker, error) && CreateFolder(folders.version, error);
}

std::string DefaultLayoutPath(const DataFolders& folders) {
  return LayoutPath(folders, "default.tlb");
}

std::string UserLayoutPath(const DataFolders& folders) {
  return LayoutPath(folders, "layout.tlb");
}

}  // namespace quillane
