#include "dosrt/host/input_wait.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "dosrt/base/fatal.h"

namespace dosrt::host {

namespace {

// Set while a call into x86 code runs (the machine's run scope), -1 otherwise.
int64_t g_bound_ms = -1;

}  // namespace

void set_input_wait_bound(int64_t milliseconds) { g_bound_ms = milliseconds; }

void wait_for_input(int fd) {
  if (g_bound_ms < 0 || ::isatty(fd)) return;
  const int timeout = g_bound_ms > 0x7FFFFFFF ? 0x7FFFFFFF : int(g_bound_ms);
  struct pollfd p {
    fd, POLLIN, 0
  };
  for (;;) {
    const int n = ::poll(&p, 1, timeout);
    if (n > 0 || (n < 0 && errno != EINTR)) return;  // readable, at its end, or not to be polled
    if (n == 0)
      base::fatal("watchdog: standard input gave nothing for " + std::to_string(timeout) +
                  " ms while x86 code waited for it (the time DOSRT_WATCHDOG stands for at DOSRT_SPEED)");
  }
}

}  // namespace dosrt::host
