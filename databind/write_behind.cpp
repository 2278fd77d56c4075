#include "databind/write_behind.h"

#include <cstring>

#include "dosrt/dos/handles.h"

namespace databind {

namespace dos = dosrt::dos;

namespace {

constexpr size_t kGathered = 256 * 1024;

size_t write_straight(uint16_t handle, const void* data, size_t n) {
  size_t put = 0;  // a full disk stores part of the bytes and reports the error
  dos::write(handle, data, n, &put);
  return put;
}

// Writes the gathered bytes; false when not all were stored.
bool write_out(WriteBehind* w) {
  size_t pending = w->filled;
  w->filled = 0;
  w->reserved = 0;
  return pending == 0 || write_straight(w->handle, w->gathered.get(), pending) == pending;
}

}  // namespace

void write_behind_start(WriteBehind* w, uint16_t handle) {
  w->handle = handle;
  if (!w->gathered) w->gathered = std::make_unique<uint8_t[]>(kGathered);
  w->filled = w->reserved = 0;
  w->straight = w->trim = false;
}

size_t write_behind(WriteBehind* w, const void* data, size_t n) {
  if (!w->straight && w->filled + n > w->reserved) {
    if (!write_out(w)) return 0;
    if (n < kGathered) {
      w->straight = dos::reserve_space(w->handle, kGathered) != dos::kOk;
      w->reserved = w->straight ? 0 : kGathered;
      w->trim = w->trim || !w->straight;
    }
  }
  if (w->straight || n >= kGathered) return write_straight(w->handle, data, n);
  std::memcpy(w->gathered.get() + w->filled, data, n);
  w->filled += n;
  return n;
}

int write_behind_finish(WriteBehind* w) {
  if (!write_out(w)) return -1;
  size_t ignored;
  // A write of no bytes cuts the file where it ends, freeing the space reserved past it.
  return !w->trim || dos::write(w->handle, nullptr, 0, &ignored) == dos::kOk ? 0 : -1;
}

}  // namespace databind
