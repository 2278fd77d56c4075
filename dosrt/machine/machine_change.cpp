#include "dosrt/machine/machine_change.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "dosrt/base/memory.h"
#include "dosrt/machine/bios_data_area.h"
#include "dosrt/machine/layout.h"
#include "dosrt/machine/mcb.h"

namespace dosrt::machine {

namespace {

constexpr uint32_t kPages = base::kMemorySize / kPageSize;

// A fresh machine writes its vectors, variables, stubs and first control
// block into its first page, and the BIOS's ROM into the last pages.
static_assert((uint32_t(layout::kFirstMcbSeg) + 1) * 16 <= kPageSize);

bool known = false;
// The found machine's pages that are not all zero.
std::unique_ptr<uint8_t[]> found_pages[kPages];

// True when memory() differs from the found machine anywhere in [from, to).
bool bytes_differ(uint32_t from, uint32_t to) {
  while (from < to) {
    const uint32_t page = from / kPageSize;
    const uint32_t end = std::min(to, (page + 1) * kPageSize);
    const uint8_t* now = base::memory().raw() + from;
    const uint8_t* found = found_pages[page].get();
    if (found ? std::memcmp(now, found + from % kPageSize, end - from) != 0 : !all_zero(now, end - from)) return true;
    from = end;
  }
  return false;
}

// The same, leaving out the BIOS's tick count and midnight flag: each run
// sets them from the host's clock, and time passing is no change.
constexpr uint32_t kClockFrom = uint32_t(bda::kSeg) * 16 + bda::kTickCount;
constexpr uint32_t kClockTo = uint32_t(bda::kSeg) * 16 + bda::kMidnight + 1;

bool range_differs(uint32_t from, uint32_t to) {
  if (to <= kClockFrom || from >= kClockTo) return bytes_differ(from, to);
  return bytes_differ(from, std::max(from, kClockFrom)) || bytes_differ(std::min(to, kClockTo), to);
}

}  // namespace

bool all_zero(const uint8_t* bytes, size_t n) { return n == 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, n - 1) == 0); }

void begin_found_machine() {
  forget_found_machine();
  known = true;
}

void found_page(uint32_t page, const uint8_t* bytes) {
  if (!found_pages[page]) found_pages[page] = std::make_unique<uint8_t[]>(kPageSize);
  std::memcpy(found_pages[page].get(), bytes, kPageSize);
}

void found_fresh_machine() {
  begin_found_machine();
  for (uint32_t page = 0; page < kPages; ++page) {
    const uint8_t* bytes = base::memory().raw() + page * kPageSize;
    if (!all_zero(bytes, kPageSize)) found_page(page, bytes);
  }
}

void forget_found_machine() {
  for (auto& page : found_pages) page.reset();
  known = false;
}

bool machine_changed() {
  if (!known) return true;
  // Everything from `from` up to the data of the next free block counts.
  uint32_t from = 0;
  bool changed = false;
  walk_chain([&](Mcb m) {
    if (!m.is_free()) return true;
    const uint32_t data = (uint32_t(m.seg) + 1) * 16;
    if (range_differs(from, data)) {
      changed = true;
      return false;
    }
    from = data + uint32_t(m.size()) * 16;
    return true;
  });
  return changed || range_differs(from, base::kMemorySize);
}

}  // namespace dosrt::machine
