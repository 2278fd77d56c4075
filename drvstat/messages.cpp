#include "drvstat/messages.h"

#include <cstdio>

#include "dosrt/base/module_header.h"
#include "dosrt/dos/console.h"
#include "dosrt/host/codepage.h"

namespace drvstat {

namespace dos = dosrt::dos;

namespace {

// The 8-column name of a driver type word; any other value shows as "???????".
const char* type_name(int type) {
  switch (type) {
    case dosrt::base::kSoundDriver: return "NORMAL  ";
    case dosrt::base::kTimerDriver: return "TIMER   ";
    case dosrt::base::kOtherDriver: return "ETC     ";
    default: return "??????? ";
  }
}

}  // namespace

void banner() {
  dos::print("%s\n",
             "DEDEDO/VZN registered driver status viewer version 1.00\n"
             "Copyright (C) the DEDEDO/VZN tool makers\n");
}

void kernel_not_resident() { dos::print("%s\n", dosrt::host::cp932("DEDEDO/VZN が常駐していません.")); }

void listing_heading() { dos::print("## Device Name_____ Seg_ Type___ Ver_ CH_\n"); }

void slot_line(int slot, const SlotRow& row) {
  if (!row.registered) {
    dos::print("%2d not registered\n", slot);
    return;
  }
  // The version fills its column of four as one field.
  char version[16];
  std::snprintf(version, sizeof version, "%1d.%02d", row.version / 100, row.version % 100);
  dos::print("%2d %-16s %4x %s%-4s %3d\n", slot, row.id.c_str(), row.seg, type_name(row.type), version, row.channels);
}

}  // namespace drvstat
