// Version 0.99: detection, start-up and the driver operations the loader uses.
#include "kernel/qorvzn99.h"

#include "dosrt/base/memory.h"
#include "dosrt/machine/mcb.h"
#include "kernel/kernel_call.h"
#include "kernel/library_area.h"

namespace qorvzn99 {

int16_t kernel_missing = -1;
int16_t kernel_state = 0;
FarPtr kernel_work_block{};
TrackSlot kernel_tracks[kTrackSlots];
const char* const kernel_ident = "qorvzn kernel client library version 0.99 (1994-03-18)";

namespace {

inline constexpr int16_t kStateFound = 8;
inline constexpr int16_t kStateMissing = 0;
inline constexpr int16_t kStateNoMemory = 1;
inline constexpr uint32_t kWorkBlockSize = 65500;

// The loader's frame pointer while service 00h runs.
uint16_t saved_frame = 0;

}  // namespace

void kernel_reset() {
  kernel_missing = -1;
  kernel_state = 0;
  kernel_work_block = {};
  for (TrackSlot& t : kernel_tracks) t = TrackSlot{};
  saved_frame = 0;
  qorvzn::forget_library_area();
}

int kernel_detect() {
  qorvzn::library_area();
  int result = qorvzn::kernel_behind_vector() ? 0 : -1;
  kernel_state = result == 0 ? kStateFound : kStateMissing;
  return result;
}

int kernel_init(FarPtr work_block) {
  kernel_work_block = work_block;
  for (TrackSlot& t : kernel_tracks) {
    t.state = -1;
    t.block = dosrt::base::kNullPtr;
  }
  int result = kernel_detect();
  kernel_missing = int16_t(result);
  kernel_state = result == -1 ? kStateMissing : kStateFound;
  return result;
}

int kernel_open() {
  FarPtr block = kernel_alloc_block(kWorkBlockSize);
  if (block.is_null()) {
    kernel_missing = -1;
    kernel_state = kStateNoMemory;
    return -1;
  }
  return kernel_init(block);
}

int kernel_find_padded(FarPtr padded_name) {
  dosrt::base::Regs r;
  r.es = padded_name.seg;
  r.bx = padded_name.off;
  qorvzn::call_kernel(0x05, r);
  kernel_state = kStateFound;
  return int16_t(r.ax);
}

int kernel_find_driver(const char* id) {
  if (kernel_missing != 0) {
    kernel_state = kStateMissing;
    return -1;
  }
  return kernel_find_padded(qorvzn::padded_name_in_area(id));
}

int kernel_register_driver(uint16_t segment) {
  dosrt::base::Regs r;
  r.es = segment;
  saved_frame = r.bp;
  qorvzn::call_kernel(0x00, r);
  r.bp = saved_frame;
  return int16_t(r.ax);
}

void kernel_keep_block(FarPtr block) { dosrt::machine::Mcb{uint16_t(block.seg - 1)}.set_owner(block.seg); }

}  // namespace qorvzn99
