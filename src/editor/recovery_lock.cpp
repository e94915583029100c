// flock() locks belong to an open file description, are not inherited across exec (the
// descriptor is close-on-exec) and vanish when the last descriptor closes, which the kernel does
// for a dying process before it turns into a zombie.
#include "editor/recovery_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

namespace quillane {
namespace {

constexpr std::string_view kLockExtension = ".lock";
constexpr std::string_view kRecoveryExtension = ".recovery";
// A lock file removed between our open and our lock is retried; more retries than this mean
// something else keeps removing it.
constexpr int kAcquireAttempts = 8;

std::optional<int> ProcessIdOfLock(const std::filesystem::path& path) {
  if (path.extension() != kLockExtension) return std::nullopt;
  const std::string stem = path.stem().string();
  if (stem.empty() || stem.size() > 9 || stem.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(stem);
}

// True when a recovery copy of this process id is still in the folder.
bool HasCopy(const std::string& folder, int processId) {
  const std::string suffix = "." + std::to_string(processId) + std::string(kRecoveryExtension);
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error))
    if (it->path().filename().string().ends_with(suffix)) return true;
  return false;
}

}  // namespace

std::string RecoveryLockPath(const std::string& folder, int processId) {
  return (std::filesystem::path(folder) / (std::to_string(processId) + std::string(kLockExtension)))
      .string();
}

RecoveryOwner OwnerOf(const std::string& folder, int processId) {
  const int fd = ::open(RecoveryLockPath(folder, processId).c_str(),
                        O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return RecoveryOwner::kUnknown;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free ? RecoveryOwner::kGone : RecoveryOwner::kRunning;
}

void RemoveFreeLocks(const std::string& folder, int self) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::optional<int> id = ProcessIdOfLock(it->path());
    if (!id || *id == self || HasCopy(folder, *id)) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    // Removed while we hold it: an editor that opened it meanwhile finds it gone and retries.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(it->path().c_str());
    ::close(fd);
  }
}

RecoveryLock::~RecoveryLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool RecoveryLock::Acquire(const std::string& folder, int processId) {
  if (fd_ >= 0) return true;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const std::string path = RecoveryLockPath(folder, processId);
  for (int attempt = 0; attempt < kAcquireAttempts; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return false;
    }
    // The file we locked must still be the one under the name: a sweep may have removed it.
    struct stat locked {
    }, named{};
    if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 &&
        locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
      fd_ = fd;
      path_ = path;
      return true;
    }
    ::close(fd);
  }
  return false;
}

void RecoveryLock::Release() {
  if (fd_ < 0) return;
  ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
}

}  // namespace quillane
