// Standing in for another run of a program: holding the lock a run that
// changes a file takes on it, and watching a spawned run from outside.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace e2e {

// Holds the exclusive lock that a run changing the file takes, as that run
// would, until released.
class HeldLock {
 public:
  explicit HeldLock(const std::filesystem::path& file);
  ~HeldLock() { release(); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  void release();

 private:
  int fd_ = -1;
};

// Waits until the file holds text, or a few seconds have passed; what it
// holds then.
std::string await_text(const std::filesystem::path& file, const std::string& text);

// True while a spawned run has not ended (it is not reaped).
bool still_running(pid_t pid);

}  // namespace e2e
