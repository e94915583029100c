// Recovery copies of unsaved work: their folder, names and contents, and which of them a start
// may offer. Each running editor writes only a file carrying its own process id, so two editors
// never overwrite each other's copy, and holds a lock (recovery_lock.h) for its life, so a copy
// whose writer still runs is never offered and one whose writer died always is.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/recovery_lock.h"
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
  // When the set's file was saved after the copy was made (by another editor, say): its time.
  std::optional<std::filesystem::file_time_type> setSavedSince;
};

struct RecoveryScan {
  // Copies left behind by an editor that no longer runs, the newest first. A copy older than its
  // set is offered too: only the user knows whether the later save holds the same work.
  std::vector<RecoveryCandidate> offered;
};
// Whether a copy's editor still runs is told by its lock (recovery_lock.h); a copy without a lock
// file falls back to `processes`.
RecoveryScan ScanRecoveryFolder(const std::string& folder, const ProcessPort& processes);

// The autosave timer's interval in milliseconds, or nullopt when autosave is off.
std::optional<int> AutosaveIntervalMs(const Settings& settings);

// "2026-12-15 14:32" in local time.
std::string FormatRecoveryTime(std::filesystem::file_time_type time);

}  // namespace quillane
