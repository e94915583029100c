// Whole-file reads, and whole-file writes that never leave a half-written file in place of the
// previous one and keep the saved file's identity (links, owner, group, mode).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillane {

// The largest file a reader takes unless the settings say otherwise: far above any real font,
// set or drawing (the largest drawings are a few hundred megabytes), far below what would
// exhaust memory.
inline constexpr std::uint64_t kDefaultReadLimitMB = 1024;
inline constexpr std::uint64_t kDefaultReadLimit = kDefaultReadLimitMB << 20;

// Opens a file for reading, refusing what is not a regular file (a folder, a device such as
// /dev/zero, a pipe that would block) and a file larger than `limit` bytes. The descriptor, or
// -1 with `error` saying why in the user's words.
int OpenFileForReading(const std::string& path, std::uint64_t limit, std::string* error);

// The file's bytes, or nullopt with `error` set when it cannot be opened or read, is not a
// regular file, or holds more than `limit` bytes.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr,
                                         std::uint64_t limit = kDefaultReadLimit);

// The file a path names once its symbolic links are followed (a dangling link gives the name it
// points to); the path itself when the chain cannot be followed.
std::string FileBehindLinks(const std::string& path);

// What tells one version of a file from another: which file it is (device and inode, which a
// save by rename changes) and its size and modification time (which any save changes).
struct FileIdentity {
  bool exists = false;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  long long size = 0;
  long long modifiedNs = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// The identity of the file behind `path` (links followed); `exists` false when there is no
// regular file there.
FileIdentity IdentityOf(const std::string& path);

// Saves `bytes` as the file at `path`. A symbolic link is followed to the file it names (a
// dangling one creates that file), and the file is replaced by a synced temporary file renamed
// over it, with the old owner, group and mode. When a rename would break the file's identity
// (other hard links, a folder we cannot add to, an owner or group we cannot give) the file is
// rewritten in place after the new content is synced to a journal (see save_journal.h), which is
// removed once the file holds it. A file without write permission is refused. Temporary files of
// earlier saves of the file that were killed are removed. On failure `error` gives the reason;
// the previous file is left as it was, or, should an in-place rewrite fail beyond repair, `error`
// names the journal that the next open offers to finish the save from.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);

// Writes all of `bytes` at the descriptor's position, again after interruptions; 0 or the errno
// of the failure.
int WriteAll(int fd, std::string_view bytes);

}  // namespace quillane
