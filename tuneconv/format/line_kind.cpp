#include "tuneconv/format/line_kind.h"

#include "common/config_text.h"

namespace tuneconv {

namespace {

// The first byte the cleanup keeps, or -1 when it keeps none.
int first_kept_byte(const char* line) {
  bool quoted = false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(line);; ++p) {
    if (quoted) {
      if (*p == '"')
        quoted = false;
      else
        return *p == '\0' ? -1 : *p;
      continue;
    }
    switch (cleanup_class(*p)) {
      case kCleanupDropped: break;
      case kCleanupQuote: quoted = true; break;
      case kCleanupEnd: return -1;
      default: return *p;
    }
  }
}

}  // namespace

LineKind classify_line(const char* line) {
  if (line[0] == '"') return LineKind::kComment;
  const int first = first_kept_byte(line);
  if (first < 0) return LineKind::kPassThrough;
  if (first == '*') return LineKind::kSongSeparator;
  return LineKind::kChannel;
}

}  // namespace tuneconv
