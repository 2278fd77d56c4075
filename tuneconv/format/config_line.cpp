#include "tuneconv/format/config_line.h"

#include "common/config_text.h"

namespace tuneconv {

ConfigLine parse_config_line(char* line) {
  clean_config_text(line);
  const char channel = line[0];
  if (channel < '1' || channel > '3') return {ConfigLineKind::kOther, 0, nullptr};
  if (line[1] != ':') return {ConfigLineKind::kMalformed, channel - '0', nullptr};
  return {ConfigLineKind::kSetting, channel - '0', line + 2};
}

}  // namespace tuneconv
