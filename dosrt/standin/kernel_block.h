// The stand-in kernel's resident block: its interrupt 50h entry and its
// state.  Everything lives in guest memory, so the state travels with the
// persisted machine image.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dosrt/base/kernel_entry.h"
#include "dosrt/base/memory.h"

namespace dosrt::standin {

inline constexpr int kDriverSlots = 16;
inline constexpr const char* kBlockName = "KERNEL";

#pragma pack(push, 1)
struct BlockLayout {
  base::KernelEntryLayout entry;        // the entry, jumping over the signature to the trap
  uint8_t trap[5];                      // 0F FF 50 00 CF: host trap kTrapKernel, IRET
  uint16_t driver_table[kDriverSlots];  // module segment per slot, 0 = free
  uint16_t music_table[2];              // far pointer: music table of service 10h, null = none
  uint16_t calls_12;                    // calls of service 12h
  uint16_t calls_13;                    // calls of service 13h
  uint16_t value_14;                    // last BX of service 14h
  uint16_t data_block[2];               // far pointer: data block of the last service 20h
  uint8_t data_driver;                  // its driver number (CL)
  uint8_t data_ch;                      // its CH
  uint8_t data_al;                      // its AL
  uint8_t unused[15];
};
#pragma pack(pop)

inline constexpr uint16_t kEntry = 0x0000;
inline constexpr uint16_t kTrapAt = offsetof(BlockLayout, trap);
inline constexpr uint16_t kDriverTable = offsetof(BlockLayout, driver_table);
inline constexpr uint16_t kMusicTable = offsetof(BlockLayout, music_table);
inline constexpr uint16_t kCalls12 = offsetof(BlockLayout, calls_12);
inline constexpr uint16_t kCalls13 = offsetof(BlockLayout, calls_13);
inline constexpr uint16_t kValue14 = offsetof(BlockLayout, value_14);
inline constexpr uint16_t kDataBlock = offsetof(BlockLayout, data_block);
inline constexpr uint16_t kDataDriver = offsetof(BlockLayout, data_driver);
inline constexpr uint16_t kDataCh = offsetof(BlockLayout, data_ch);
inline constexpr uint16_t kDataAl = offsetof(BlockLayout, data_al);
inline constexpr uint16_t kBlockBytes = sizeof(BlockLayout);

static_assert(kTrapAt == 0x000B && kDriverTable == 0x0010 && kMusicTable == 0x0030);
static_assert(kCalls12 == 0x0034 && kCalls13 == 0x0036 && kValue14 == 0x0038 && kDataBlock == 0x003A);
static_assert(kDataDriver == 0x003E && kDataCh == 0x003F && kDataAl == 0x0040 && kBlockBytes == 0x0050);

inline constexpr uint16_t slot_at(int slot) { return uint16_t(kDriverTable + 2 * slot); }

// A typed view of the kernel block at segment seg of memory().
struct KernelBlock {
  uint16_t seg;

  uint16_t driver(int slot) const { return base::memory().read16(seg, slot_at(slot)); }
  void set_driver(int slot, uint16_t module_seg) const { base::memory().write16(seg, slot_at(slot), module_seg); }
  void set_music_table(base::FarPtr table) const { base::memory().write_far(seg, kMusicTable, table); }
  // Counts one more call in the word at `at` (kCalls12, kCalls13).
  void count_call(uint16_t at) const { base::memory().write16(seg, at, uint16_t(base::memory().read16(seg, at) + 1)); }
  void set_value_14(uint16_t value) const { base::memory().write16(seg, kValue14, value); }
  void set_data(base::FarPtr block, uint8_t driver, uint8_t ch, uint8_t al) const {
    base::Memory& m = base::memory();
    m.write_far(seg, kDataBlock, block);
    m.write8(seg, kDataDriver, driver);
    m.write8(seg, kDataCh, ch);
    m.write8(seg, kDataAl, al);
  }
};

}  // namespace dosrt::standin
