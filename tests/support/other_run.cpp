#include "tests/support/other_run.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/support/e2e.h"

namespace e2e {

HeldLock::HeldLock(const std::filesystem::path& file) : fd_(::open(file.c_str(), O_RDWR | O_CLOEXEC)) {
  EXPECT_GE(fd_, 0) << file;
  EXPECT_EQ(::flock(fd_, LOCK_EX), 0) << file;
}

void HeldLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string await_text(const std::filesystem::path& file, const std::string& text) {
  for (int i = 0; i < 5000 && read_file(file) != text; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return read_file(file);
}

bool still_running(pid_t pid) {
  int status;
  return waitpid(pid, &status, WNOHANG) == 0;
}

}  // namespace e2e
