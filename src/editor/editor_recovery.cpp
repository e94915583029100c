// Autosave and recovery: the recovery files themselves, the scan a start makes, and the editor's
// side (the timer's tick, the start-up offer, restoring a copy).
#include "editor/editor_recovery.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>

#include "editor/editor.h"
#include "model/character_file.h"
#include "model/file_io.h"
#include "model/file_names.h"

namespace quillane {
namespace {

constexpr std::string_view kMagicLine = "QUILLANE RECOVERY 1";
constexpr std::string_view kProcessPrefix = "PID ";
constexpr std::string_view kSetPrefix = "SET ";
constexpr std::string_view kExtension = ".recovery";
constexpr std::string_view kUntitledName = "Untitled";
// Only the header is read while scanning: a folder of big sets must not slow every start.
constexpr std::size_t kHeaderBytes = 8192;
// A day: anything longer is as good as never, and the milliseconds must fit an int.
constexpr double kLongestAutosaveMinutes = 24.0 * 60.0;

std::vector<std::string_view> HeaderLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (lines.size() < 3 && !bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

std::string HeaderOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(kHeaderBytes, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::optional<std::filesystem::file_time_type> ModificationTime(const std::string& path) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  return time;
}

std::string SetName(const std::string& setPath) {
  if (setPath.empty()) return std::string(kUntitledName);
  const std::string name = std::filesystem::path(setPath).filename().string();
  return name.empty() ? std::string(kUntitledName) : name;
}

// The lock says whether the copy's editor runs; only a copy from before locks asks for the id.
bool Running(const std::string& folder, int processId, const ProcessPort& processes) {
  switch (OwnerOf(folder, processId)) {
    case RecoveryOwner::kRunning:
      return true;
    case RecoveryOwner::kGone:
      return false;
    case RecoveryOwner::kUnknown:
      break;
  }
  return processes.processAlive(processId);
}

}  // namespace

ProcessPort SystemProcesses() {
  ProcessPort port;
  port.currentProcessId = [] { return static_cast<int>(::getpid()); };
  port.processAlive = [](int id) {
    // kill() with 0 or a negative id addresses process groups: never ask about those.
    if (id <= 0) return false;
    // EPERM: the process exists but belongs to someone else.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
  };
  return port;
}

std::string RecoveryFolder(const DataFolders& folders) {
  if (!folders.Known()) return {};
  return (std::filesystem::path(folders.version) / "Recovery").string();
}

std::string RecoveryFileName(const std::string& setPath, int processId) {
  std::string stem =
      setPath.empty() ? std::string(kUntitledName) : std::filesystem::path(setPath).stem().string();
  if (stem.empty()) stem = kUntitledName;
  return stem + "." + std::to_string(processId) + std::string(kExtension);
}

std::string FormatRecoveryFile(const std::string& setPath, int processId, const CharacterSet& set) {
  std::string bytes(kMagicLine);
  bytes += "\r\n";
  bytes += std::string(kProcessPrefix) + std::to_string(processId) + "\r\n";
  bytes += std::string(kSetPrefix) + EscapePath(setPath) + "\r\n\r\n";
  return bytes + FormatCharacterFile(set);
}

std::optional<RecoveryHeader> ReadRecoveryHeader(std::string_view bytes) {
  const std::vector<std::string_view> lines = HeaderLines(bytes);
  if (lines.size() < 3 || lines[0] != kMagicLine) return std::nullopt;
  if (lines[1].substr(0, kProcessPrefix.size()) != kProcessPrefix) return std::nullopt;
  if (lines[2].substr(0, kSetPrefix.size()) != kSetPrefix &&
      lines[2] != kSetPrefix.substr(0, kSetPrefix.size() - 1))
    return std::nullopt;
  RecoveryHeader header;
  const std::string_view digits = lines[1].substr(kProcessPrefix.size());
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  header.processId = std::stoi(std::string(digits));
  if (lines[2].size() > kSetPrefix.size())
    header.setPath = UnescapePath(lines[2].substr(kSetPrefix.size()));
  return header;
}

RecoveryScan ScanRecoveryFolder(const std::string& folder, const ProcessPort& processes) {
  RecoveryScan scan;
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) return scan;
  const int self = processes.currentProcessId();
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::filesystem::path path = it->path();
    if (path.extension() != kExtension || !it->is_regular_file(error)) continue;
    const std::optional<RecoveryHeader> header = ReadRecoveryHeader(HeaderOf(path));
    // A file that is not ours to understand is left alone, never deleted.
    if (!header) continue;
    // This process has written nothing yet, so a copy under its id is a dead namesake's.
    if (header->processId != self && Running(folder, header->processId, processes)) continue;
    const std::optional<std::filesystem::file_time_type> saved = ModificationTime(path.string());
    if (!saved) continue;
    RecoveryCandidate candidate{path.string(), header->setPath, *saved, std::nullopt};
    if (!header->setPath.empty()) {
      const auto setTime = ModificationTime(header->setPath);
      if (setTime && *setTime >= *saved) candidate.setSavedSince = setTime;
    }
    scan.offered.push_back(std::move(candidate));
  }
  std::sort(
      scan.offered.begin(), scan.offered.end(),
      [](const RecoveryCandidate& a, const RecoveryCandidate& b) { return a.saved > b.saved; });
  return scan;
}

std::optional<int> AutosaveIntervalMs(const Settings& settings) {
  const double minutes = settings.general.autosaveMinutes;
  if (!(minutes > 0.0)) return std::nullopt;  // also NaN
  const double clamped = std::min(minutes, kLongestAutosaveMinutes);
  // A hand-edited 0.0001 would tick a hundred times a second: a second is the shortest tick.
  return std::max(1000, static_cast<int>(std::lround(clamped * 60000.0)));
}

std::string FormatRecoveryTime(std::filesystem::file_time_type time) {
  const auto system = std::chrono::file_clock::to_sys(time);
  const std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

// ---- The editor's side ----

void Editor::UseRecoveryFolder(std::string folder, ProcessPort processes) {
  recoveryFolder_ = std::move(folder);
  processes_ = std::move(processes);
}

void Editor::AutosaveTick() {
  if (recoveryFolder_.empty() || !started_ || closing_) return;
  if (!changed_) {
    RemoveRecoveryFile();
    return;
  }
  // The working list holds the current character's latest strokes; the set gets them only on a
  // switch, so the copy takes them without disturbing the editor.
  CharacterSet copy = set_;
  if (activeTab_ == Tab::kCharacterEditor)
    copy[static_cast<std::size_t>(currentCharacter_)].entities = active_;
  const int self = processes_.currentProcessId();
  const std::string path =
      (std::filesystem::path(recoveryFolder_) / RecoveryFileName(currentFile_, self)).string();
  std::error_code folderError;
  std::filesystem::create_directories(recoveryFolder_, folderError);
  // Without the lock the copy is still written: a start then falls back to the process check.
  recoveryLock_.Acquire(recoveryFolder_, self);
  std::string error;
  if (!WriteFileAtomically(path, FormatRecoveryFile(currentFile_, self, copy), &error)) {
    ui_.SetStatusText(StatusPane::kMessage, "Autosave failed: " + error);
    return;
  }
  // Saved under a new name (the set was saved as another file): the old copy is out of date.
  if (!recoveryFile_.empty() && recoveryFile_ != path) RemoveRecoveryFile();
  recoveryFile_ = path;
}

void Editor::RemoveRecoveryFile() {
  if (recoveryFile_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(recoveryFile_, ignored);
  recoveryFile_.clear();
}

bool Editor::OfferRecovery() {
  const RecoveryScan scan = ScanRecoveryFolder(recoveryFolder_, processes_);
  bool restored = false;
  for (const RecoveryCandidate& candidate : scan.offered) {
    std::string text = "The character set \"" + SetName(candidate.setPath) +
                       "\" had unsaved changes when the editor last ended without "
                       "closing.\r\nThey were saved for recovery at " +
                       FormatRecoveryTime(candidate.saved) + ".";
    if (candidate.setSavedSince)
      text += "\r\n\r\nThe file " + candidate.setPath + " was saved again since, at " +
              FormatRecoveryTime(*candidate.setSavedSince) +
              ": restoring shows the recovered work instead of what the file holds now.";
    text += "\r\n\r\nRestore them, or discard them?";
    const MessageAnswer answer =
        ui_.ShowMessage(text, MessageButtons::kRestoreDiscard, MessageIcon::kWarning);
    if (answer == MessageAnswer::kYes) {
      if (RestoreRecovery(candidate)) {
        restored = true;
        break;
      }
    } else if (answer == MessageAnswer::kNo) {
      std::error_code ignored;
      std::filesystem::remove(candidate.file, ignored);
    }
    // Closed without an answer: the copy stays for the next start.
  }
  if (!recoveryFolder_.empty()) RemoveFreeLocks(recoveryFolder_, processes_.currentProcessId());
  return restored;
}

bool Editor::RestoreRecovery(const RecoveryCandidate& candidate) {
  // The copy becomes this editor's own before it is read: should this run end badly too, the
  // restored work is offered again, and a second editor starting now cannot take it as well.
  const int self = processes_.currentProcessId();
  const std::string own =
      (std::filesystem::path(recoveryFolder_) / RecoveryFileName(candidate.setPath, self)).string();
  recoveryLock_.Acquire(recoveryFolder_, self);
  std::error_code renameError;
  std::filesystem::rename(candidate.file, own, renameError);
  if (renameError) return false;  // another editor took it first
  std::string error;
  const std::optional<std::string> bytes = ReadWholeFile(own, &error, ReadLimitBytes(settings_));
  if (!bytes) {
    ui_.ShowMessage("Could not read the recovery copy!\r\n\r\n" + error, MessageButtons::kOk,
                    MessageIcon::kWarning);
    return false;
  }
  EndRunningCommand();
  ReplaceSet(BuildCharacterSet(ParseCharacterDefinitions(*bytes)).set);
  RemoveRecoveryFile();
  recoveryFile_ = own;
  currentFile_ = candidate.setPath;
  fileIdentity_ = IdentityOf(currentFile_);
  ui_.SetTitle(Title());
  if (!currentFile_.empty()) AddRecentFile(currentFile_);
  SetEditFlag();
  ui_.RequestRedraw();
  return true;
}

}  // namespace quillane
