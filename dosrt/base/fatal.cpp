#include "dosrt/base/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace dosrt::base {

namespace {

constexpr int kMaxFlushes = 4;
void (*g_flushes[kMaxFlushes])() = {};
const char* g_aftermath = nullptr;

}  // namespace

void add_fatal_flush(void (*flush)()) {
  for (auto& slot : g_flushes) {
    if (slot == flush) return;
    if (!slot) {
      slot = flush;
      return;
    }
  }
}

void set_fatal_aftermath(const char* text) { g_aftermath = text; }

void fatal(const std::string& message) { fatal(message, 255); }

void fatal(const std::string& message, int status) {
  for (auto* flush : g_flushes)  // what was printed before the fault
    if (flush) flush();
  std::fflush(stdout);
  std::fprintf(stderr, "dosrt: %s\n", message.c_str());
  if (g_aftermath) std::fprintf(stderr, "dosrt: %s\n", g_aftermath);
  std::_Exit(status);
}

}  // namespace dosrt::base
