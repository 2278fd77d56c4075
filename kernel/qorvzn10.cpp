// Version 0.10: detection, queries by slot and by name, and the music and
// other kernel services.
#include "kernel/qorvzn10.h"

#include "kernel/kernel_call.h"
#include "kernel/library_area.h"

namespace qorvzn10 {

int16_t kernel_missing = -1;
TrackSlot kernel_tracks[kTrackSlots];
DataSlot kernel_data[kDataSlots];
MusicHeader kernel_music_header;
const char* const kernel_ident = "qorvzn kernel client library version 0.10 (1993-11-02)";

namespace {

bool refused() { return kernel_missing != 0; }

// A service that takes a padded name in ES:BX.
dosrt::base::Regs call_with_name(uint8_t service, const char* id) {
  dosrt::base::Regs r;
  FarPtr name = qorvzn::padded_name_in_area(id);
  r.es = name.seg;
  r.bx = name.off;
  qorvzn::call_kernel(service, r);
  return r;
}

}  // namespace

void kernel_reset() {
  kernel_missing = -1;
  for (TrackSlot& t : kernel_tracks) t = TrackSlot{};
  for (DataSlot& d : kernel_data) d = DataSlot{};
  kernel_music_header = MusicHeader{};
  qorvzn::forget_library_area();
}

FarPtr kernel_music_table() { return qorvzn::area_ptr(qorvzn::kAreaMusicTable); }

int kernel_detect() {
  qorvzn::library_area();
  for (TrackSlot& t : kernel_tracks) {
    t.state = -1;
    t.block_flag = -1;
  }
  int result = qorvzn::kernel_behind_vector() ? 0 : -1;
  kernel_missing = int16_t(result);
  return result;
}

int kernel_find_driver(const char* id) {
  if (refused()) return -1;
  return int16_t(call_with_name(0x05, id).ax);
}

FarPtr kernel_get_slot(int slot) {
  if (refused()) return dosrt::base::kNullPtr;
  dosrt::base::Regs r;
  r.set_al(uint8_t(slot));
  qorvzn::call_kernel(0x03, r);
  return r.ax == 0 ? FarPtr{r.bx, r.es} : dosrt::base::kNullPtr;
}

int kernel_driver_version(const char* id) {
  if (refused()) return -1;
  dosrt::base::Regs r = call_with_name(0x04, id);
  return r.ch() * 100 + r.cl();
}

int kernel_driver_channels(const char* id) {
  if (refused()) return -1;
  return call_with_name(0x04, id).ah();
}

int kernel_driver_type(const char* id) {
  if (refused()) return -1;
  return int16_t(call_with_name(0x07, id).ax);
}

int kernel_set_music(FarPtr table) {
  if (refused()) return -1;
  dosrt::base::Regs r;
  r.es = table.seg;
  r.bx = table.off;
  qorvzn::call_kernel(0x10, r);
  return int16_t(r.ax);
}

void kernel_clear_music() {
  if (refused()) return;
  dosrt::base::Regs r;
  qorvzn::call_kernel(0x11, r);
}

int kernel_service_06(int first, int second) {
  if (refused()) return -1;
  dosrt::base::Regs r;
  r.set_bh(uint8_t(first));
  r.set_bl(uint8_t(second));
  qorvzn::call_kernel(0x06, r);
  return int16_t(r.ax);
}

void kernel_service_12() {
  if (refused()) return;
  dosrt::base::Regs r;
  qorvzn::call_kernel(0x12, r);
}

void kernel_service_13() {
  if (refused()) return;
  dosrt::base::Regs r;
  qorvzn::call_kernel(0x13, r);
}

void kernel_service_14(uint16_t value) {
  if (refused()) return;
  dosrt::base::Regs r;
  r.bx = value;
  qorvzn::call_kernel(0x14, r);
}

}  // namespace qorvzn10
