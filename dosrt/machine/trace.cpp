#include "dosrt/machine/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dosrt/base/fatal.h"

namespace dosrt::machine {

namespace {

struct Fold {
  std::string last;       // the line written last
  unsigned long long repeats = 0;  // identical lines since, not written
  bool hooked = false;
};

Fold& fold() {
  static Fold f;
  return f;
}

void write_line(const std::string& line) { std::fprintf(stderr, "dosrt: trace: %s\n", line.c_str()); }

}  // namespace

bool trace_enabled() {
  static const bool on = [] {
    const char* s = std::getenv("DOSRT_TRACE");
    return s && *s;
  }();
  return on;
}

void trace(const char* format, ...) {
  if (!trace_enabled()) return;
  char small[256];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return;
  std::string line;
  if (size_t(n) < sizeof small) {
    line.assign(small, size_t(n));
  } else {
    line.resize(size_t(n) + 1);
    va_start(args, format);
    std::vsnprintf(line.data(), line.size(), format, args);
    va_end(args);
    line.resize(size_t(n));
  }
  Fold& f = fold();
  if (!f.hooked) {
    std::atexit(trace_flush);
    base::add_fatal_flush(trace_flush);
    f.hooked = true;
  }
  if (line == f.last) {
    ++f.repeats;
    return;
  }
  trace_flush();
  write_line(line);
  f.last = std::move(line);
}

void trace_flush() {
  Fold& f = fold();
  if (f.repeats == 0) return;
  write_line(f.last + " (repeated " + std::to_string(f.repeats) + (f.repeats == 1 ? " more time)" : " more times)"));
  f.repeats = 0;
}

}  // namespace dosrt::machine
