// Driver data: whole files read into one of 16 data slots and handed to their
// driver through service 20h.
#include "common/block_alloc.h"
#include "dosrt/base/memory.h"
#include "kernel/kernel_call.h"
#include "kernel/qorvzn10.h"
#include "kernel/read_to_guest.h"

namespace qorvzn10 {

namespace {

namespace dos = dosrt::dos;

inline constexpr int64_t kMaxDataFile = 65520;

bool valid_slot(int slot) { return slot >= 0 && slot < kDataSlots; }

// The file's length through seeking, or -1.
int64_t file_length_by_seek(dos::File* f) {
  if (dos::file_seek(f, 0, dos::kSeekEnd) != 0) return -1;
  int64_t length = dos::file_tell(f);
  if (dos::file_seek(f, 0, dos::kSeekSet) != 0) return -1;
  return length;
}

// The block of the whole file, or null.
FarPtr read_whole_file(dos::File* f) {
  int64_t length = file_length_by_seek(f);
  if (length <= 0 || length >= kMaxDataFile) return dosrt::base::kNullPtr;
  FarPtr block = block_alloc(uint16_t(length));
  if (block.is_null()) return dosrt::base::kNullPtr;
  if (!qorvzn::read_to_guest(f, block, uint32_t(length))) {
    block_free(block);
    return dosrt::base::kNullPtr;
  }
  return block;
}

}  // namespace

int kernel_load_data(int slot, const char* path, const char* id, int value_ch, int value_al) {
  if (kernel_missing != 0 || !valid_slot(slot)) return -1;
  int driver = kernel_find_driver(id);
  if (driver == -1) return -1;
  DataSlot& d = kernel_data[slot];
  if (!d.block.is_null()) return -1;
  dos::File* f = dos::file_open(path, "rb");
  if (!f) return -1;
  FarPtr block = read_whole_file(f);
  dos::file_close(f);
  if (block.is_null()) return -1;
  d = DataSlot{block, uint16_t(driver), uint16_t(value_ch), uint16_t(value_al)};
  return 0;
}

int kernel_send_data(int slot) {
  if (kernel_missing != 0 || !valid_slot(slot)) return -1;
  const DataSlot& d = kernel_data[slot];
  if (d.block.is_null()) return -1;
  dosrt::base::Regs r;
  r.es = d.block.seg;
  r.bx = d.block.off;
  r.set_cl(uint8_t(d.driver));
  r.set_ch(uint8_t(d.value_ch));
  r.set_al(uint8_t(d.value_al));
  qorvzn::call_kernel(0x20, r);
  return 0;
}

}  // namespace qorvzn10
