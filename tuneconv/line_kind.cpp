#include "tuneconv/line_kind.h"

#include "common/config_text.h"

LineKind classify_line(const char* line, char* cleaned) {
  if (line[0] == '"') return LineKind::kComment;
  clean_config_copy(line, cleaned);
  if (cleaned[0] == '\0') return LineKind::kPassThrough;
  if (cleaned[0] == '*') return LineKind::kSongSeparator;
  return LineKind::kChannel;
}
