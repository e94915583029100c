// POSIX file access: mkstemp gives a private temporary name, fsync makes the rename durable, and
// lstat/readlink/stat let a save keep what the user sees as "the file".
#include "model/file_io.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "model/save_journal.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;

// The kernel's own limit on a chain of symbolic links; a longer chain is a loop in practice.
constexpr int kMaxLinkHops = 40;

void SetError(std::string* error, const std::string& what, int code) {
  if (error) *error = what + ": " + std::strerror(code);
}

fs::path FolderOf(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// Follows `path` through its chain of symbolic links to the file a save must change, so the link
// stays a link and the file it names gets the content. A relative link is read against the
// folder holding that link. A dangling link ends at the name it points to, which the save
// creates.
std::optional<std::string> FinalTarget(const std::string& path, int* code) {
  std::string current = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
      *code = n < 0 ? errno : ENAMETOOLONG;
      return std::nullopt;
    }
    link.resize(static_cast<std::size_t>(n));
    fs::path next(link);
    if (next.is_relative()) next = fs::path(current).parent_path() / next;
    current = next.string();
  }
  *code = ELOOP;
  return std::nullopt;
}

// Why the file must not be written, or 0. Root passes every permission check, so for root the
// mode bits decide: a file with no write bit was marked read-only on purpose, and saving over it
// would undo that choice silently.
int WriteRefusal(const std::string& path, const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (::geteuid() == 0) return (info.st_mode & 0222) == 0 ? EACCES : 0;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// Writing in place is the only way to keep a hard link, a file in a folder we cannot add to, or
// an owner we cannot give a new file; but a kill half-way would leave a file that is neither the
// old nor the new one. So the new content goes first to a synced journal, which the next open
// finds and finishes from. If the rewrite fails (a full disk), the previous content is written
// back (a full disk usually has room for what fitted before) and the journal removed; only if
// that fails too is the journal kept and named in the error.
bool WriteInPlace(const std::string& target, const struct stat& old, std::string_view bytes,
                  const std::string& shown, std::string* error) {
  std::string readError;
  const std::optional<std::string> previous = ReadWholeFile(target, &readError);
  if (!previous) {
    if (error) *error = readError;
    return false;
  }
  const std::optional<std::string> journal =
      WriteJournal(target, old.st_dev, old.st_ino, bytes, error);
  if (!journal) return false;
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, "Cannot write " + shown, errno);
    RemoveJournal(*journal);
    return false;
  }
  int code = RewriteInPlace(fd, bytes);
  const bool restored = code != 0 && RewriteInPlace(fd, *previous) == 0;
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0 || restored) RemoveJournal(*journal);
  if (code == 0) return true;
  SetError(error, "Cannot write " + shown, code);
  if (error && !restored)
    *error += "\r\nThe file may be incomplete. The new content is kept in " + *journal +
              "; opening the file offers to finish the save from it.";
  return false;
}

enum class Replaced { kYes, kFailed, kWouldChangeIdentity };

// Gives the new file the old one's owner, group and mode. fchown comes first because it clears
// the set-user-ID and set-group-ID bits. An owner or group we may not give is reported, since
// renaming would then hand the file to someone else.
bool TakeIdentity(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The atomic save: a synced temporary file beside the target, renamed over it. `old` is the
// target's status when it exists.
Replaced ReplaceByRename(const std::string& target, const struct stat* old, std::string_view bytes,
                         const std::string& shown, std::string* error) {
  const fs::path folder = FolderOf(target);
  std::string temp;
  const int fd =
      CreateLockedTemporary(folder.string(), fs::path(target).filename().string(), &temp);
  if (fd < 0) {
    if (old && (errno == EACCES || errno == EPERM)) return Replaced::kWouldChangeIdentity;
    SetError(error, "Cannot create a file in " + folder.string(), errno);
    return Replaced::kFailed;
  }
  if (old && !TakeIdentity(fd, *old)) {
    ::close(fd);
    ::unlink(temp.c_str());
    return Replaced::kWouldChangeIdentity;
  }
  if (!old) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  int code = WriteAll(fd, bytes);
  SaveStep("temporary written");
  if (code == 0 && ::fsync(fd) != 0) code = errno;
  SaveStep("temporary synced");
  if (code != 0) {
    ::close(fd);
    ::unlink(temp.c_str());
    SetError(error, "Cannot write " + shown, code);
    return Replaced::kFailed;
  }
  // Renamed while still locked, so no sweep by another save can take it for a dead one's.
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    code = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    SetError(error, "Cannot replace " + shown, code);
    return Replaced::kFailed;
  }
  SaveStep("renamed");
  code = ::close(fd) == 0 ? 0 : errno;
  SyncFolder(folder);
  if (code != 0) {
    SetError(error, "Cannot write " + shown, code);
    return Replaced::kFailed;
  }
  return Replaced::kYes;
}

// "a folder", "a device" ...: what a path that is no regular file names, for the refusal.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string Megabytes(std::uint64_t bytes) {
  if (bytes < (1u << 20)) return std::to_string(bytes) + " bytes";
  return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

}  // namespace

int WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int OpenFileForReading(const std::string& path, std::uint64_t limit, std::string* error) {
  // Non-blocking, because opening a pipe for reading would otherwise wait for a writer forever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    SetError(error, "Cannot open " + path, errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    SetError(error, "Cannot read " + path, errno);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    if (error) *error = "Cannot read " + path + ": it is " + KindOf(info.st_mode) + ", not a file";
    ::close(fd);
    return -1;
  }
  if (static_cast<std::uint64_t>(info.st_size) > limit) {
    if (error)
      *error = "Cannot read " + path + ": it holds " +
               Megabytes(static_cast<std::uint64_t>(info.st_size)) + ", more than the " +
               Megabytes(limit) + " the editor reads (the setting \"Largest File MB\")";
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error,
                                         std::uint64_t limit) {
  const int fd = OpenFileForReading(path, limit, error);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::string bytes;
  if (::fstat(fd, &info) == 0 && info.st_size > 0)
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      ::close(fd);
      SetError(error, "Cannot read " + path, code);
      return std::nullopt;
    }
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
    // A file that grows while it is read is held to the same bound.
    if (bytes.size() > limit) {
      ::close(fd);
      if (error) *error = "Cannot read " + path + ": it grew beyond " + Megabytes(limit);
      return std::nullopt;
    }
  }
  ::close(fd);
  return bytes;
}

std::string FileBehindLinks(const std::string& path) {
  int code = 0;
  return FinalTarget(path, &code).value_or(path);
}

FileIdentity IdentityOf(const std::string& path) {
  FileIdentity identity;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return identity;
  identity.exists = true;
  identity.device = static_cast<unsigned long long>(info.st_dev);
  identity.inode = static_cast<unsigned long long>(info.st_ino);
  identity.size = static_cast<long long>(info.st_size);
  identity.modifiedNs =
      static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000LL + info.st_mtim.tv_nsec;
  return identity;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  int code = 0;
  const std::optional<std::string> target = FinalTarget(path, &code);
  if (!target) {
    SetError(error, "Cannot follow the link " + path, code);
    return false;
  }
  // What saves of this file killed before us left behind.
  RemoveStaleTemporaries(FolderOf(*target).string(), fs::path(*target).filename().string());
  struct stat old {};
  const bool exists = ::stat(target->c_str(), &old) == 0;
  if (!exists && errno != ENOENT) {
    SetError(error, "Cannot write " + path, errno);
    return false;
  }
  if (exists) {
    if (const int refusal = WriteRefusal(*target, old)) {
      if (error && refusal == EACCES)
        *error = "Cannot write " + path + ": the file is read-only";
      else
        SetError(error, "Cannot write " + path, refusal);
      return false;
    }
    if (old.st_nlink > 1) return WriteInPlace(*target, old, bytes, path, error);
  }
  switch (ReplaceByRename(*target, exists ? &old : nullptr, bytes, path, error)) {
    case Replaced::kYes:
      // A journal of an interrupted save of the file that was replaced is out of date now.
      if (exists)
        for (const std::string& place : JournalPlaces(*target, old.st_dev, old.st_ino))
          if (::access(place.c_str(), F_OK) == 0) RemoveJournal(place);
      return true;
    case Replaced::kWouldChangeIdentity:
      return WriteInPlace(*target, old, bytes, path, error);
    case Replaced::kFailed:
      break;
  }
  return false;
}

}  // namespace quillane
