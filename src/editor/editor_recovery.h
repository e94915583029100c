// Recovery copies of unsaved work: their folder, names and contents, and which of them a start
// may offer. Each running editor writes only a file carrying its own process id, so two editors
// never overwrite each other's copy, and a copy whose writer still runs is never offered.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/character_set.h"
#include "model/settings.h"
#include "model/settings_folders.h"

namespace quillane {

// What the recovery rules ask of the operating system; tests supply their own answers.
struct ProcessPort {
  std::function<int()> currentProcessId;
  // True while a process with this id runs (ids of 0 or less never do).
  std::function<bool(int)> processAlive;
};

// The running system's process ids.
ProcessPort SystemProcesses();

// "Recovery" in the version folder; empty when the data folders are unknown.
std::string RecoveryFolder(const DataFolders& folders);

// "<set name>.<pid>.recovery"; an untitled set is called "Untitled".
std::string RecoveryFileName(const std::string& setPath, int processId);

// A character file with a few header lines of its own in front (the character file's reader
// skips lines that are not character lines, so the copy also opens as an ordinary set).
std::string FormatRecoveryFile(const std::string& setPath, int processId, const CharacterSet& set);

struct RecoveryHeader {
  std::string setPath;  // empty for an untitled set
  int processId = 0;
};
// The header of a recovery file's bytes, or nullopt when they are not a recovery file.
std::optional<RecoveryHeader> ReadRecoveryHeader(std::string_view bytes);

struct RecoveryCandidate {
  std::string file;
  std::string setPath;
  std::filesystem::file_time_type saved;
};

struct RecoveryScan {
  // Copies left behind by an editor that no longer runs and newer than their set (or of an
  // untitled or vanished set), the newest first.
  std::vector<RecoveryCandidate> offered;
  // Copies older than the set they came from: the set was saved since, so they hold nothing new.
  std::vector<std::string> stale;
};
RecoveryScan ScanRecoveryFolder(const std::string& folder, const ProcessPort& processes);

// The autosave timer's interval in milliseconds, or nullopt when autosave is off.
std::optional<int> AutosaveIntervalMs(const Settings& settings);

// "2026-12-15 14:32" in local time.
std::string FormatRecoveryTime(std::filesystem::file_time_type time);

}  // namespace quillane
