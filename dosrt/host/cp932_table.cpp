#include "dosrt/host/cp932_table.h"

#include <algorithm>
#include <iterator>

namespace dosrt::host {

namespace {

struct Entry {
  uint16_t character;
  uint16_t bytes;  // one byte below 100h, else lead byte and second byte
};

constexpr Entry kTable[] = {
#include "dosrt/host/cp932_table.inc"
};

static_assert(std::size(kTable) > 7000, "the table holds every character of CP932");
static_assert(std::is_sorted(std::begin(kTable), std::end(kTable),
                             [](Entry a, Entry b) { return a.character < b.character; }));

}  // namespace

size_t cp932_of(uint32_t c, char out[2]) {
  const Entry* e = std::lower_bound(std::begin(kTable), std::end(kTable), c,
                                    [](Entry entry, uint32_t key) { return entry.character < key; });
  if (e == std::end(kTable) || e->character != c) return 0;
  if (e->bytes < 0x100) {
    out[0] = char(e->bytes);
    return 1;
  }
  out[0] = char(e->bytes >> 8);
  out[1] = char(e->bytes & 0xFF);
  return 2;
}

}  // namespace dosrt::host
