// Which editor a recovery copy belongs to, told by an advisory file lock rather than by a process
// id: the kernel drops the lock the moment its process dies, even while the dead process waits
// to be reaped and still answers "alive" to a process check, and a reused id holds no lock.
#pragma once

#include <string>

namespace quillane {

// "<pid>.lock" in the recovery folder, locked for the life of the editor with that process id.
std::string RecoveryLockPath(const std::string& folder, int processId);

enum class RecoveryOwner {
  kRunning,  // its lock is held: the editor runs
  kGone,     // its lock file is free: the editor ended without closing
  kUnknown,  // no lock file: a copy from before locks were kept, or no copy of a running editor
};
RecoveryOwner OwnerOf(const std::string& folder, int processId);

// Removes the lock files of editors that are gone and have no recovery copy left.
void RemoveFreeLocks(const std::string& folder, int self);

// This editor's lock, taken once and held until Release or the end of the process.
class RecoveryLock {
 public:
  RecoveryLock() = default;
  ~RecoveryLock();
  RecoveryLock(const RecoveryLock&) = delete;
  RecoveryLock& operator=(const RecoveryLock&) = delete;

  // Takes the lock (creating the folder and file); true when it is held.
  bool Acquire(const std::string& folder, int processId);
  bool Held() const { return fd_ >= 0; }
  // A clean close: the lock file is removed, then the lock let go.
  void Release();

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace quillane
