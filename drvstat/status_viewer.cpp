#include "drvstat/status_viewer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "dosrt/base/memory.h"
#include "dosrt/dos/console.h"
#include "dosrt/host/codepage.h"
#include "drvstat/type_name.h"
#include "kernel/qorvzn10.h"

namespace drvstat {

using namespace qorvzn10;
namespace dos = dosrt::dos;

namespace {

inline constexpr int kSlots = 16;

const char* const kBanner =
    "DEDEDO/VZN registered driver status viewer version 1.00\n"
    "Copyright (C) the DEDEDO/VZN tool makers\n";

// The ID at p: up to its NUL, and no further than the 16 bytes of the ID
// field, so an ID field without a NUL shows its 16 characters and not the
// header bytes behind it.
constexpr size_t kIdField = 16;
std::string id_at(dosrt::base::FarPtr p) {
  return dosrt::base::memory().read_string(p, std::min(kIdField, size_t(0x10000 - p.off)));
}

void print_slot(int slot) {
  dos::print("%2d ", slot);
  dosrt::base::FarPtr p = kernel_get_slot(slot);
  if (p.is_null()) {
    dos::print("not registered\n");
    return;
  }
  std::string id = id_at(p);
  dos::print("%-16s %4x ", id.c_str(), p.seg);
  int version = kernel_driver_version(id.c_str());
  int channels = kernel_driver_channels(id.c_str());
  int type = kernel_driver_type(id.c_str());
  dos::print("%s", driver_type_name(type));
  char text[16];
  std::snprintf(text, sizeof text, "%1d.%02d", version / 100, version % 100);
  dos::print("%-4s %3d\n", text, channels);
}

}  // namespace

int drvstat_main(int, char**) {
  dos::print("%s\n", kBanner);
  if (kernel_detect() == -1) {
    dos::print("%s\n", dosrt::host::cp932("DEDEDO/VZN が常駐していません."));
    return 255;
  }
  dos::print("## Device Name_____ Seg_ Type___ Ver_ CH_\n");
  for (int slot = 0; slot < kSlots; ++slot) print_slot(slot);
  return 0;
}

}  // namespace drvstat
