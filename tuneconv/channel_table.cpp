#include "tuneconv/channel_table.h"

#include <cstdio>
#include <string>

#include "common/block_alloc.h"
#include "dosrt/base/memory.h"
#include "tuneconv/format/config_line.h"

namespace tuneconv {

namespace {

// A configured assignment lives in DOS memory; null means the default.
dosrt::base::FarPtr assignments[kChannelCount];

}  // namespace

void channel_table_reset() {
  for (dosrt::base::FarPtr& p : assignments) p = dosrt::base::kNullPtr;
}

int channel_table_set(int channel, const char* text, unsigned block_size) {
  dosrt::base::FarPtr block = block_alloc(uint16_t(block_size));
  if (block.is_null()) return -1;
  dosrt::base::memory().write_string(block, text);
  assignments[channel - 1] = block;
  return 0;
}

void channel_table_get(int channel, char* out) {
  dosrt::base::FarPtr p = assignments[channel - 1];
  std::string text =
      p.is_null() ? kDefaultAssignments[channel - 1] : dosrt::base::memory().read_string(p, kAssignmentMax - 1);
  std::snprintf(out, kAssignmentMax, "%s", text.c_str());
}

}  // namespace tuneconv
