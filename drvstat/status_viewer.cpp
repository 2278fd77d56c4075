#include "drvstat/status_viewer.h"

#include <array>

#include "drvstat/messages.h"
#include "drvstat/slot_rows.h"
#include "kernel/qorvzn10.h"

namespace drvstat {

int drvstat_main(int, char**) {
  banner();
  if (qorvzn10::kernel_detect() == -1) {
    kernel_not_resident();
    return 255;
  }
  listing_heading();
  const std::array<SlotRow, kSlots> rows = read_slot_rows();
  for (int slot = 0; slot < kSlots; ++slot) slot_line(slot, rows[size_t(slot)]);
  return 0;
}

}  // namespace drvstat
