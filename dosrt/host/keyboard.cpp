#include "dosrt/host/keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <string>

#include "dosrt/host/boundary.h"
#include "dosrt/host/convert.h"
#include "dosrt/host/input_wait.h"

namespace dosrt::host {

namespace {

constexpr int kEnter = 0x0D;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

struct termios g_saved;
struct termios g_raw_mode;
volatile sig_atomic_t g_raw = 0;
bool g_handlers = false;
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];
std::deque<unsigned char> g_queued;  // CP932 bytes of a key typed as UTF-8

void restore_terminal() {
  if (g_raw) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
    g_raw = 0;
  }
}

void on_signal(int sig);

void catch_signal(size_t i) {
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  sigaction(kSignals[i], &action, &g_previous[i]);
}

// Restores the terminal, then lets the signal do what it would have done.  If
// that returns (a stop, then a continue; or an ignored signal), the key is
// still awaited: raw mode and the handler come back.
void on_signal(int sig) {
  int saved_errno = errno;
  bool was_raw = g_raw;
  restore_terminal();
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
    if (kSignals[i] != sig) continue;
    sigaction(sig, &g_previous[i], nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    catch_signal(i);
  }
  if (was_raw && tcsetattr(STDIN_FILENO, TCSANOW, &g_raw_mode) == 0) g_raw = 1;
  errno = saved_errno;
}

void install_handlers() {
  static bool exit_hook = false;
  if (!exit_hook) {
    std::atexit(restore_terminal);
    exit_hook = true;
  }
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) catch_signal(i);
  g_handlers = true;
}

void remove_handlers() {
  if (!g_handlers) return;
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
  g_handlers = false;
}

void enter_raw() {
  if (tcgetattr(STDIN_FILENO, &g_saved) != 0) return;
  g_raw_mode = g_saved;
  g_raw_mode.c_lflag &= ~tcflag_t(ICANON | ECHO);
  g_raw_mode.c_iflag &= ~tcflag_t(ICRNL | INLCR | IGNCR);
  g_raw_mode.c_cc[VMIN] = 1;
  g_raw_mode.c_cc[VTIME] = 0;
  install_handlers();
  g_raw = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &g_raw_mode) != 0) g_raw = 0;
}

// One byte of standard input, or -1 at its end.
int read_byte() {
  unsigned char c;
  wait_for_input(STDIN_FILENO);
  for (;;) {
    ssize_t got = ::read(STDIN_FILENO, &c, 1);
    if (got == 1) return c;
    if (got < 0 && errno == EINTR) continue;
    return -1;
  }
}

// Length of the UTF-8 sequence a first byte begins (1 for anything else).
int utf8_length(unsigned char first) {
  if (first >= 0xC2 && first <= 0xDF) return 2;
  if (first >= 0xE0 && first <= 0xEF) return 3;
  if (first >= 0xF0 && first <= 0xF4) return 4;
  return 1;
}

// A key from the raw terminal: in UTF-8 mode a multi-byte character is read
// whole and queued as CP932 bytes; one CP932 cannot hold reads as nothing.
int read_terminal_key() {
  for (;;) {
    int first = read_byte();
    if (first < 0) return -1;
    int length = host_is_utf8() ? utf8_length(static_cast<unsigned char>(first)) : 1;
    if (length == 1) return first;
    std::string typed(1, char(first));
    while (int(typed.size()) < length) {
      int next = read_byte();
      if (next < 0) return -1;
      typed.push_back(char(next));
    }
    std::string converted;
    if (!utf8_to_cp932(typed, &converted) || converted.empty()) continue;
    for (size_t i = 1; i < converted.size(); ++i) g_queued.push_back(static_cast<unsigned char>(converted[i]));
    return static_cast<unsigned char>(converted[0]);
  }
}

// True when standard input can be read without waiting (its end included).
bool input_ready() {
  struct pollfd fd {STDIN_FILENO, POLLIN, 0};
  for (;;) {
    int n = ::poll(&fd, 1, 0);
    if (n >= 0) return n == 1 && (fd.revents & (POLLIN | POLLHUP));
    if (errno != EINTR) return false;
  }
}

}  // namespace

bool key_waiting() {
  if (!g_queued.empty()) return true;
  int key = -1;
  if (isatty(STDIN_FILENO)) {
    enter_raw();
    if (input_ready()) key = read_terminal_key();
    restore_terminal();
    remove_handlers();
  } else if (input_ready()) {
    key = read_byte();
  }
  if (key < 0) return false;
  g_queued.push_front(static_cast<unsigned char>(key));
  return true;
}

int read_key_byte() {
  if (!g_queued.empty()) {
    int c = g_queued.front();
    g_queued.pop_front();
    return c;
  }
  int key;
  if (isatty(STDIN_FILENO)) {
    enter_raw();
    key = read_terminal_key();
    restore_terminal();
    remove_handlers();
  } else {
    key = read_byte();
  }
  return key < 0 ? kEnter : key;
}

}  // namespace dosrt::host
