#include "dosrt/host/console_out.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "dosrt/base/fatal.h"
#include "dosrt/host/boundary.h"
#include "dosrt/host/convert.h"

namespace dosrt::host {

namespace {

constexpr size_t kStdoutBuffer = 64 * 1024;

int g_stdout_error = 0;  // the first errno that kept output from the host
int g_failure_status = 255;

// CP932 bytes not yet handed to the host.  In UTF-8 mode a lead byte at the
// end stays here until its second byte arrives, so a double-byte character
// split across two writes is converted whole.  Never destroyed, so output
// written while the process exits still has a home.  Made with the first
// output, which a fatal stop from then on hands over before its message.
std::string& pending() {
  static auto* bytes = [] {
    base::add_fatal_flush(stdout_flush);
    return new std::string();
  }();
  return *bytes;
}

void emit(int fd, std::string_view cp932) {
  if (cp932.empty()) return;
  bool written;
  if (host_is_utf8()) {
    std::string text = cp932_to_utf8_lenient(cp932);
    written = write_all(fd, text.data(), text.size());
  } else {
    written = write_all(fd, cp932.data(), cp932.size());
  }
  if (!written && fd == STDOUT_FILENO && g_stdout_error == 0) g_stdout_error = errno ? errno : EIO;
}

// Hands over everything but a trailing lone lead byte.
void drain_complete() {
  size_t whole = host_is_utf8() ? complete_prefix(pending()) : pending().size();
  emit(STDOUT_FILENO, std::string_view(pending()).substr(0, whole));
  pending().erase(0, whole);
}

}  // namespace

bool write_all(int fd, const void* bytes, size_t n) {
  auto* p = static_cast<const char*>(bytes);
  while (n > 0) {
    ssize_t put = ::write(fd, p, n);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += put;
    n -= size_t(put);
  }
  return true;
}

void stdout_write(const void* bytes, size_t n) {
  pending().append(static_cast<const char*>(bytes), n);
  if (pending().size() >= kStdoutBuffer) drain_complete();
}

void stderr_write(const void* bytes, size_t n) {
  drain_complete();
  emit(STDERR_FILENO, std::string_view(static_cast<const char*>(bytes), n));
}

void diagnostic(std::string_view host_text) {
  drain_complete();
  std::string line = "dosrt: ";
  line += host_text;
  line += '\n';
  write_all(STDERR_FILENO, line.data(), line.size());
}

void stdout_flush() {
  emit(STDOUT_FILENO, pending());
  pending().clear();
}

void guard_standard_streams() {
  std::signal(SIGPIPE, SIG_IGN);
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      ::close(null);
    }
    if (fd == STDOUT_FILENO) g_stdout_error = EBADF;
  }
}

void set_stdout_failure_status(int status) { g_failure_status = status; }

int settle_stdout(int status) {
  stdout_flush();
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    if (g_stdout_error == 0) g_stdout_error = errno ? errno : EIO;
  }
  if (g_stdout_error == 0) return status;
  diagnostic(std::string("standard output could not be written (") + std::strerror(g_stdout_error) +
             "): what the run printed is incomplete");
  return status == 0 ? g_failure_status : status;
}

}  // namespace dosrt::host
