#include "dosrt/base/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace dosrt {

namespace {

void (*g_flush)() = nullptr;
const char* g_aftermath = nullptr;

}  // namespace

void set_fatal_flush(void (*flush)()) { g_flush = flush; }

void set_fatal_aftermath(const char* text) { g_aftermath = text; }

void fatal(const std::string& message) {
  if (g_flush) g_flush();  // what the program printed before the fault
  std::fflush(stdout);
  std::fprintf(stderr, "dosrt: %s\n", message.c_str());
  if (g_aftermath) std::fprintf(stderr, "dosrt: %s\n", g_aftermath);
  std::_Exit(255);
}

}  // namespace dosrt
