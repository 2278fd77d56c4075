// Small writes to a file gathered into large ones, without changing what a
// run reports: bytes are gathered only into disk space reserved for them
// beforehand, so a full disk still shows at the write that meets it, as it
// would without gathering.  Where no space can be reserved (a disk nearly
// full, a file system that cannot), every write goes straight to the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace databind {

struct WriteBehind {
  uint16_t handle = 0;
  std::unique_ptr<uint8_t[]> gathered;  // made at the start
  size_t filled = 0;      // bytes gathered, not yet written
  size_t reserved = 0;    // bytes of reserved space the gathered ones may fill
  bool straight = false;  // no space could be reserved: no more gathering
  bool trim = false;      // space was reserved: what the file did not need is to be freed
};

// Starts gathering for handle, positioned where the writes go.
void write_behind_start(WriteBehind* w, uint16_t handle);
// Takes n bytes as a write would: how many are stored (fewer only when the
// disk is full or writing fails).
size_t write_behind(WriteBehind* w, const void* data, size_t n);
// Writes out what is gathered and frees the reserved space the file did not
// need: 0, or -1 when writing fails.
int write_behind_finish(WriteBehind* w);

}  // namespace databind
