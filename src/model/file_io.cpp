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

// Writes all of `bytes` at the descriptor's position; 0 or the errno of the failure.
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

// A new, private file beside `name` in `folder`; -1 with errno set when the folder refuses one.
int CreateTemporary(const fs::path& folder, const std::string& name, std::string* temp) {
  *temp = (folder / (name + ".XXXXXX")).string();
  return ::mkstemp(temp->data());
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

// Rewrites the open file from its start and cuts it to the new length; 0 or the errno. Writing
// over the old bytes before truncating keeps their blocks, so a nearly full disk needs room only
// for the growth.
int Overwrite(int fd, std::string_view bytes) {
  if (::lseek(fd, 0, SEEK_SET) < 0) return errno;
  if (const int code = WriteAll(fd, bytes)) return code;
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
  return ::fsync(fd) == 0 ? 0 : errno;
}

// A synced copy of `content` beside the target, or in the temporary folder when the target's
// folder takes no new files. Its name is in `copy`.
bool WriteSafetyCopy(const std::string& target, std::string_view content, std::string* copy,
                     std::string* error) {
  const std::string name = fs::path(target).filename().string();
  int fd = CreateTemporary(FolderOf(target), "." + name, copy);
  if (fd < 0) {
    std::error_code ignored;
    const fs::path temporaries = fs::temp_directory_path(ignored);
    if (!temporaries.empty()) fd = CreateTemporary(temporaries, "quillane-" + name, copy);
  }
  if (fd < 0) {
    SetError(error, "Cannot make a safety copy of " + target, errno);
    return false;
  }
  int code = WriteAll(fd, content);
  if (code == 0 && ::fsync(fd) != 0) code = errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0) return true;
  ::unlink(copy->c_str());
  SetError(error, "Cannot make a safety copy of " + target, code);
  return false;
}

// Writing in place is the only way to keep a hard link, a file in a folder we cannot add to, or
// an owner we cannot give a new file; but it overwrites the only copy of the previous content.
// So that content is first synced to a safety copy. If the rewrite fails, the previous content
// is written back (a full disk usually has room for what fitted before) and the copy removed;
// only if that fails too is the copy kept and named in the error. The copy holds the previous
// content rather than the new one because the new content is still in memory and can be saved
// elsewhere, while the previous content exists nowhere else.
bool WriteInPlace(const std::string& target, std::string_view bytes, const std::string& shown,
                  std::string* error) {
  std::string readError;
  const std::optional<std::string> previous = ReadWholeFile(target, &readError);
  if (!previous) {
    if (error) *error = readError;
    return false;
  }
  std::string copy;
  if (!WriteSafetyCopy(target, *previous, &copy, error)) return false;
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, "Cannot write " + shown, errno);
    ::unlink(copy.c_str());
    return false;
  }
  int code = Overwrite(fd, bytes);
  const bool restored = code != 0 && Overwrite(fd, *previous) == 0;
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0 || restored) ::unlink(copy.c_str());
  if (code == 0) return true;
  SetError(error, "Cannot write " + shown, code);
  if (error && !restored) *error += "\r\nThe previous content is kept in " + copy;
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
  const int fd = CreateTemporary(folder, "." + fs::path(target).filename().string(), &temp);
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
  if (code == 0 && ::fsync(fd) != 0) code = errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code != 0) {
    ::unlink(temp.c_str());
    SetError(error, "Cannot write " + shown, code);
    return Replaced::kFailed;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    code = errno;
    ::unlink(temp.c_str());
    SetError(error, "Cannot replace " + shown, code);
    return Replaced::kFailed;
  }
  SyncFolder(folder);
  return Replaced::kYes;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, "Cannot open " + path, errno);
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    SetError(error, "Cannot read " + path, EISDIR);
    return std::nullopt;
  }
  std::string bytes;
  if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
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
  }
  ::close(fd);
  return bytes;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  int code = 0;
  const std::optional<std::string> target = FinalTarget(path, &code);
  if (!target) {
    SetError(error, "Cannot follow the link " + path, code);
    return false;
  }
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
    if (old.st_nlink > 1) return WriteInPlace(*target, bytes, path, error);
  }
  switch (ReplaceByRename(*target, exists ? &old : nullptr, bytes, path, error)) {
    case Replaced::kYes:
      return true;
    case Replaced::kWouldChangeIdentity:
      return WriteInPlace(*target, bytes, path, error);
    case Replaced::kFailed:
      break;
  }
  return false;
}

}  // namespace quillane
