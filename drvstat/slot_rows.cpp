#include "drvstat/slot_rows.h"

#include <algorithm>

#include "dosrt/base/memory.h"
#include "kernel/qorvzn10.h"

namespace drvstat {

using namespace qorvzn10;

namespace {

// The ID at p: up to its NUL, and no further than the 16 bytes of the ID
// field, so an ID field without a NUL shows its 16 characters and not the
// header bytes behind it.
constexpr size_t kIdField = 16;
std::string id_at(dosrt::base::FarPtr p) {
  return dosrt::base::memory().read_string(p, std::min(kIdField, size_t(0x10000 - p.off)));
}

}  // namespace

std::array<SlotRow, kSlots> read_slot_rows() {
  std::array<SlotRow, kSlots> rows;
  for (int slot = 0; slot < kSlots; ++slot) {
    const dosrt::base::FarPtr p = kernel_get_slot(slot);
    if (p.is_null()) continue;
    SlotRow& row = rows[size_t(slot)];
    row.registered = true;
    row.id = id_at(p);
    row.seg = p.seg;
    row.version = kernel_driver_version(row.id.c_str());
    row.channels = kernel_driver_channels(row.id.c_str());
    row.type = kernel_driver_type(row.id.c_str());
  }
  return rows;
}

}  // namespace drvstat
