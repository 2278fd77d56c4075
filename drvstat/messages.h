// Every text drvstat prints, one function per message, each in the order the
// run reaches it.
#pragma once

#include "drvstat/slot_rows.h"

namespace drvstat {

// The title every run begins with.
void banner();
// The run's end when no resident kernel answers.
void kernel_not_resident();

// The listing: its heading, then one line per slot.
void listing_heading();
void slot_line(int slot, const SlotRow& row);

}  // namespace drvstat
