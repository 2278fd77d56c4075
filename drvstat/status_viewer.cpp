#include "drvstat/status_viewer.h"

#include <array>
#include <cstdio>

#include "dosrt/dos/console.h"
#include "dosrt/host/codepage.h"
#include "drvstat/slot_rows.h"
#include "drvstat/type_name.h"
#include "kernel/qorvzn10.h"

namespace drvstat {

using namespace qorvzn10;
namespace dos = dosrt::dos;

namespace {

const char* const kBanner =
    "DEDEDO/VZN registered driver status viewer version 1.00\n"
    "Copyright (C) the DEDEDO/VZN tool makers\n";

void print_slot(int slot, const SlotRow& row) {
  dos::print("%2d ", slot);
  if (!row.registered) {
    dos::print("not registered\n");
    return;
  }
  dos::print("%-16s %4x ", row.id.c_str(), row.seg);
  dos::print("%s", driver_type_name(row.type));
  char text[16];
  std::snprintf(text, sizeof text, "%1d.%02d", row.version / 100, row.version % 100);
  dos::print("%-4s %3d\n", text, row.channels);
}

}  // namespace

int drvstat_main(int, char**) {
  dos::print("%s\n", kBanner);
  if (kernel_detect() == -1) {
    dos::print("%s\n", dosrt::host::cp932("DEDEDO/VZN が常駐していません."));
    return 255;
  }
  dos::print("## Device Name_____ Seg_ Type___ Ver_ CH_\n");
  const std::array<SlotRow, kSlots> rows = read_slot_rows();
  for (int slot = 0; slot < kSlots; ++slot) print_slot(slot, rows[size_t(slot)]);
  return 0;
}

}  // namespace drvstat
