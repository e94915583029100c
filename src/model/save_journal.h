// The journal of a save that rewrites a file in place (a hard-linked file, a file in a folder
// that takes no new files): the complete new content, synced before the file is touched, so a
// save killed half-way leaves either the old file, or the new one, or a journal that the next
// open finds and finishes. Also the sweep of temporary files that killed saves left behind.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// A test's window into the save: called at each step of a save ("journal synced", "rewrite
// chunk", "renamed", ...), so a test can stop the process exactly there. Null in the program.
using SaveStepHook = void (*)(std::string_view step);
void SetSaveStepHook(SaveStepHook hook);
void SaveStep(std::string_view step);

// Where journals go when the file's own folder takes no new files: "Journals" in the version
// data folder under $XDG_DATA_HOME (or ~/.local/share), the folder the editor keeps its data in.
std::string JournalDataFolder();

// The places a journal of the file with this identity may be, in the order they are tried:
// beside the file ("." + name + ".quillane-journal"), in JournalDataFolder(), in the system's
// temporary folder.
std::vector<std::string> JournalPlaces(const std::string& target, dev_t device, ino_t inode);

// A private new file "." + name + ".quillane-XXXXXX" in `folder`, locked for as long as the
// descriptor is open so that RemoveStaleTemporaries can tell it from a dead save's. -1 with errno.
int CreateLockedTemporary(const std::string& folder, const std::string& name, std::string* temp);

// Removes the temporaries of `name` in `folder` that no running save holds: what a killed save
// left behind.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name);

// Writes all of `bytes` from the start of the open file in chunks (a step each), cuts it to the
// new length and syncs it; 0 or the errno.
int RewriteInPlace(int fd, std::string_view bytes);

// Writes the journal of the in-place save of `target` (identity `device`/`inode`) holding
// `bytes`, synced and renamed into the first place that takes it. Its path, or nullopt with
// `error` set.
std::optional<std::string> WriteJournal(const std::string& target, dev_t device, ino_t inode,
                                        std::string_view bytes, std::string* error);

// Removes a journal whose save completed, and syncs its folder.
void RemoveJournal(const std::string& journal);

// A save that was interrupted: the journal, the file it belongs to and the content it was
// writing. `complete` when the file already holds that content (only the journal's removal was
// missed).
struct InterruptedSave {
  std::string journal;
  std::string target;
  std::string content;
  bool complete = false;
};

// The whole journal file's bytes for a target and content (also what tests forge).
std::string FormatJournal(const std::string& target, dev_t device, ino_t inode,
                          std::string_view bytes);

// The interrupted save of the file at `path` (links followed), when a whole journal of this very
// file (same device and inode) is in one of its places. A journal of a file since replaced, or
// one cut short, is not reported.
std::optional<InterruptedSave> FindInterruptedSave(const std::string& path);

// Finishes the save: the journal's content written in place, then the journal removed.
bool FinishInterruptedSave(const InterruptedSave& save, std::string* error = nullptr);

// Keeps the file as it is: the journal is removed.
void DropInterruptedSave(const InterruptedSave& save);

}  // namespace quillane
