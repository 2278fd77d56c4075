// Kernel client library, version 0.99 (the loader's).
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"
#include "kernel/pad_name.h"

namespace qorvzn99 {

using dosrt::base::FarPtr;
using qorvzn::kernel_pad_name;

inline constexpr int kTrackSlots = 32;

// A track slot: state -1 when free; two words read by no operation; the block,
// null when there is none.
struct TrackSlot {
  int16_t state;
  uint16_t word1;
  uint16_t word2;
  FarPtr block;
};

// ---- library state ----
// -1 from program start until kernel_init finds the kernel, then 0.
extern int16_t kernel_missing;
// 8: kernel found or last lookup reached it; 0: not found or lookup refused;
// 1: kernel_open could not allocate its work block.
extern int16_t kernel_state;
extern FarPtr kernel_work_block;
extern TrackSlot kernel_tracks[kTrackSlots];
// Names the library, its version and its release date.
extern const char* const kernel_ident;

// Back to the state at program start (in-process tests).
void kernel_reset();

// ---- detection and start-up ----
// 0 when the 9 bytes 2 bytes after the interrupt 50h entry read "QORkernel",
// else -1; sets kernel_state to 8 or 0 and leaves kernel_missing alone.
int kernel_detect();
// Records the work block, frees the track slots, detects; kernel_missing gets
// the result.
int kernel_init(FarPtr work_block);
// kernel_init with a 65500-byte work block of its own.
int kernel_open();

// ---- drivers ----
// Service 05h with a padded name already built; not guarded.
int kernel_find_padded(FarPtr padded_name);
// The driver number of the registered driver with this ID, or -1.
int kernel_find_driver(const char* id);
// Service 00h for the module at segment; -1: the kernel's table is full.
// Not guarded.
int kernel_register_driver(uint16_t segment);
// Makes the block its own owner in its memory control block.
void kernel_keep_block(FarPtr block);

// ---- memory and strings ----
// A block of size / 16 + 1 paragraphs (cut to 16 bits), last fit; null on failure.
FarPtr kernel_alloc_block(uint32_t size);
int kernel_free_block(FarPtr block);
// Copies at most 255 characters of s into the library's string buffer and
// returns the buffer (guest memory); null for null.
FarPtr kernel_copy_string(const char* s);

}  // namespace qorvzn99
