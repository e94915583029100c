// File commands of the editor: New, Open, Save, Save As, the recent files and the save prompt.
#include <algorithm>
#include <filesystem>

#include "editor/editor.h"
#include "import/font_format.h"
#include "model/character_file.h"
#include "model/file_io.h"
#include "model/file_names.h"
#include "model/save_journal.h"

namespace quillane {
namespace {

constexpr const char* kChangedPrompt =
    "The character set has changed!\r\nDo you want to save the character set?";
constexpr const char* kOpenFailed = "Could not open character file!\r\n\r\n";
constexpr const char* kWriteFailed = "Error writing file!";
constexpr const char* kRecentMissing = "This character set could not be found: ";
constexpr const char* kChangedOnDisk =
    "The file changed on disk since it was opened.\r\n\r\n%s\r\n\r\nOverwrite it with this "
    "character set, save this character set as another file, or cancel?";
constexpr const char* kInterrupted =
    "The last save of %s was interrupted before it finished: the file may hold part of its old "
    "and part of its new content.\r\n\r\nFinish the save from the journal it left, or keep "
    "the file as it is?";

std::string Filled(const char* text, const std::string& path) {
  std::string out(text);
  out.replace(out.find("%s"), 2, path);
  return out;
}

// More warnings than this from one file are summarised: a damaged file must not bury the user
// under one box per character.
constexpr std::size_t kWarningsShown = 8;

// Two entries name one file when the file system says so: names are case-sensitive here
// ("Font.chr" and "font.chr" are two files), while "./a/../Font.chr" or a link to it is the same
// one. A missing file is compared by its normalised absolute name.
std::filesystem::path Resolved(const std::string& path) {
  std::error_code error;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
  if (error) resolved = std::filesystem::absolute(path, error).lexically_normal();
  return resolved;
}

bool SamePath(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error) && !error) return true;
  return Resolved(a) == Resolved(b);
}

bool FileExists(const std::string& path) {
  std::error_code ignored;
  return !path.empty() && std::filesystem::is_regular_file(path, ignored);
}

}  // namespace

bool Editor::ConfirmDiscard() {
  // A width typed but not yet committed is a change too.
  CommitWidthText();
  if (!changed_) return true;
  const MessageAnswer answer =
      ui_.ShowMessage(kChangedPrompt, MessageButtons::kYesNoCancel, MessageIcon::kWarning);
  if (answer == MessageAnswer::kCancel) return false;
  if (answer == MessageAnswer::kYes) return Save();
  return true;
}

void Editor::New() {
  if (!ConfirmDiscard()) return;
  EndRunningCommand();
  ClearSet();
  CenterView(ActiveView(), 0.0, 0.0);
  ui_.RequestRedraw();
  currentCharacter_ = kStartCharacter;
  ui_.ShowCurrentCharacter(currentCharacter_);
  ShowWidth();
  ResetHistory();
  currentFile_.clear();
  fileIdentity_ = {};
  ui_.SetTitle(Title());
  ClearEditFlag();
}

void Editor::Open() {
  if (!ConfirmDiscard()) return;
  const std::optional<std::string> path =
      ui_.AskFileName({false, "Open Quillane Character Set",
                       "Quillane Character Set (*.chr)|*.chr|All Files (*.*)|*.*|"});
  if (path) OpenCharacterFile(*path);
}

void Editor::OpenGivenFile(const std::string& path) {
  if (ConfirmDiscard()) OpenCharacterFile(path);
}

bool Editor::ResolveInterruptedSave(const std::string& path) {
  const std::optional<InterruptedSave> interrupted = FindInterruptedSave(path);
  if (!interrupted) return true;
  // Only the journal's removal was missed: the file is the new one.
  if (interrupted->complete) {
    DropInterruptedSave(*interrupted);
    return true;
  }
  const MessageAnswer answer = ui_.ShowMessage(
      Filled(kInterrupted, path), MessageButtons::kFinishSaveKeepCancel, MessageIcon::kWarning);
  if (answer == MessageAnswer::kNo) {
    DropInterruptedSave(*interrupted);
    return true;
  }
  if (answer != MessageAnswer::kYes) return false;
  std::string error;
  if (FinishInterruptedSave(*interrupted, &error)) return true;
  ui_.ShowMessage(std::string(kWriteFailed) + "\r\n\r\n" + error, MessageButtons::kOk,
                  MessageIcon::kWarning);
  return false;
}

void Editor::OpenCharacterFile(const std::string& path) {
  // Only a missing file is "not found"; a folder or a device is refused by the reader, which says
  // why.
  std::error_code ignored;
  if (path.empty() || !std::filesystem::exists(path, ignored)) {
    ui_.ShowMessage(kOpenFailed, MessageButtons::kOk, MessageIcon::kWarning);
    return;
  }
  if (!ResolveInterruptedSave(path)) return;
  // A file that cannot be read leaves the set as it was: an empty set saved over it would destroy
  // the user's work.
  const DefinitionsRead read = ReadCharacterFile(path, ReadLimitBytes(settings_));
  if (!read.ok) {
    ui_.ShowMessage(std::string("Could not read character file!\r\n\r\n") + read.error,
                    MessageButtons::kOk, MessageIcon::kWarning);
    return;
  }
  EndRunningCommand();
  SetBuild build = BuildCharacterSet(read.definitions);
  if (!build.warnings.empty()) {
    std::string text;
    for (std::size_t i = 0; i < build.warnings.size() && i < kWarningsShown; ++i)
      text += (i ? "\r\n\r\n" : "") + build.warnings[i];
    if (build.warnings.size() > kWarningsShown)
      text += "\r\n\r\n(" + std::to_string(build.warnings.size() - kWarningsShown) +
              " more characters could not be read completely)";
    ui_.ShowMessage(text, MessageButtons::kOk, MessageIcon::kWarning);
  }
  ReplaceSet(std::move(build.set));
  currentFile_ = path;
  fileIdentity_ = IdentityOf(path);
  ui_.SetTitle(Title());
  AddRecentFile(path);
  ClearEditFlag();
}

void Editor::ReplaceSet(CharacterSet set) {
  EndRunningCommand();
  set_ = std::move(set);
  currentCharacter_ = kStartCharacter;
  if (activeTab_ == Tab::kCharacterEditor) LoadActive(currentCharacter_);
  ui_.ShowCurrentCharacter(currentCharacter_);
  ShowWidth();
  if (activeTab_ == Tab::kCharacterSetEditor) BuildSetSample();
  ZoomExtents();
  ui_.RequestRedraw();
  ResetHistory();
}

bool Editor::WriteTo(const std::string& path, bool reportFailure) {
  CommitWidthText();
  if (activeTab_ == Tab::kCharacterEditor) CommitActive();
  std::string error;
  std::string backupError;
  const bool backupKept = KeepBackupCopy(path, &backupError);
  if (!WriteCharacterFile(path, set_, &error)) {
    if (reportFailure)
      ui_.ShowMessage(std::string(kWriteFailed) + "\r\n\r\n" + error, MessageButtons::kOk,
                      MessageIcon::kWarning);
    return false;
  }
  AfterWrite(path);
  if (!backupKept && reportFailure)
    ui_.ShowMessage("The character set was saved, but the previous file could not be kept as " +
                        path + ".bak:\r\n\r\n" + backupError,
                    MessageButtons::kOk, MessageIcon::kWarning);
  return true;
}

bool Editor::KeepBackupCopy(const std::string& path, std::string* error) {
  if (!settings_.general.keepBackupCopy || !FileExists(path)) return true;
  // A copy, not a rename: the file itself stays in place (with its links and permissions) until
  // the new content replaces it atomically.
  const std::optional<std::string> previous = ReadWholeFile(path, error);
  return previous && WriteFileAtomically(path + ".bak", *previous, error);
}

bool Editor::Save() {
  if (currentFile_.empty()) return SaveAs();
  // A failed save to the current file is reported like any other: silence would let the user
  // believe the work was kept.
  return SaveChangedOnDisk();
}

bool Editor::SaveChangedOnDisk() {
  // A file deleted since is simply written again: nothing of anyone's is lost by that.
  const FileIdentity onDisk = IdentityOf(currentFile_);
  if (onDisk.exists && onDisk != fileIdentity_) {
    const MessageAnswer answer =
        ui_.ShowMessage(Filled(kChangedOnDisk, currentFile_),
                        MessageButtons::kOverwriteSaveAsCancel, MessageIcon::kWarning);
    if (answer == MessageAnswer::kNo) return SaveAs();
    if (answer != MessageAnswer::kYes) return false;
  }
  return WriteTo(currentFile_, true);
}

bool Editor::SaveAs() {
  const std::optional<std::string> path =
      ui_.AskFileName({true, "Save Quillane Character Set",
                       "Quillane Character Files (*.chr)|*.chr|All Files (*.*)|*.*|"});
  if (!path) return false;
  // "font" means font.chr; "font.lff" means an LFF font, written as the batch tool would.
  const std::string target = WithDefaultExtension(*path, "chr");
  const FontFormat* format = FontFormatForPath(target);
  if (!format || format == &CharacterFileFormat()) return WriteTo(target, true);
  if (!format->CanWrite()) {
    ui_.ShowMessage(std::string(format->Name()) + " files can be read but not written. Save as " +
                        ".chr, or as .lff, .cxf or .svg to write another font format.",
                    MessageButtons::kOk, MessageIcon::kWarning);
    return false;
  }
  // Another format holds less than a set file (no chain order, different units), so the set
  // stays tied to its own file and keeps its unsaved mark: a save prompt answered this way does
  // not go on to discard the set.
  ExportFontTo(target);
  return false;
}

void Editor::AfterWrite(const std::string& path) {
  currentFile_ = path;
  fileIdentity_ = IdentityOf(path);
  ui_.SetTitle(Title());
  AddRecentFile(path);
  ClearEditFlag();
  ui_.SetStatusText(StatusPane::kMessage,
                    "Saved " + std::filesystem::path(path).filename().string());
  if (activeTab_ == Tab::kCharacterEditor) {
    LoadActive(currentCharacter_);
  } else if (activeTab_ == Tab::kCharacterSetEditor) {
    BuildSetSample();
  }
  ui_.RequestRedraw();
}

void Editor::OpenRecent(int position) {
  if (!ConfirmDiscard()) return;
  if (position < 0 || position >= kRecentFileCount) return;
  const std::string path = settings_.recentFiles[static_cast<std::size_t>(position)];
  if (path.empty()) return;
  if (FileExists(path)) {
    OpenCharacterFile(path);
  } else {
    ui_.ShowMessage(kRecentMissing + path, MessageButtons::kOk, MessageIcon::kWarning);
    RemoveRecentFile(path);
  }
}

void Editor::AddRecentFile(const std::string& path) {
  RecentFileList& list = settings_.recentFiles;
  auto found = std::find_if(list.begin(), list.end(),
                            [&](const std::string& entry) { return SamePath(entry, path); });
  if (found == list.end()) found = list.end() - 1;  // the oldest entry drops out
  std::rotate(list.begin(), found, found + 1);
  list.front() = path;
  ShowRecentFiles();
}

void Editor::RemoveRecentFile(const std::string& path) {
  RecentFileList& list = settings_.recentFiles;
  const auto found = std::find_if(list.begin(), list.end(),
                                  [&](const std::string& entry) { return SamePath(entry, path); });
  if (found == list.end()) return;
  std::rotate(found, found + 1, list.end());
  list.back().clear();
  ShowRecentFiles();
}

void Editor::ShowRecentFiles() {
  std::vector<std::string> paths;
  for (const std::string& entry : settings_.recentFiles)
    if (!entry.empty()) paths.push_back(entry);
  ui_.SetRecentFiles(paths);
}

}  // namespace quillane
