// Where the runtime keeps its things in low memory.  The areas are fixed
// addresses (persisted images hold them); only the runtime's variables are a
// structure, laid out below.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dosrt/base/memory.h"

namespace dosrt::machine::layout {

// 0000:0000  interrupt vector table, 256 far pointers
inline constexpr uint16_t kVectorTableSeg = 0x0000;

// 0050:0000  the runtime's variables (kept in guest memory so that they are
// part of a persisted image)
inline constexpr uint16_t kVarsSeg = 0x0050;
inline constexpr char kImageMagic[4] = {'D', 'O', 'S', 'R'};

#pragma pack(push, 1)
struct VarsLayout {
  char image_magic[4];    // kImageMagic
  uint16_t first_mcb;     // segment of the first memory control block
  uint16_t memory_top;    // first segment past conventional memory
  uint16_t strategy;      // allocation strategy (58h)
  uint16_t current_psp;   // current PSP segment
  uint16_t dta[2];        // far pointer: disk transfer area
  uint8_t devices[0x20];  // what the chips keep between runs (device_state.h)
  uint8_t free[0x10];     // free for runtime variables
  uint8_t dos[0xC0];      // the DOS's own flags and tables (dosrt/machine/dos_tables.h)
};
#pragma pack(pop)

inline constexpr uint16_t kVarImageMagic = offsetof(VarsLayout, image_magic);
inline constexpr uint16_t kVarFirstMcb = offsetof(VarsLayout, first_mcb);
inline constexpr uint16_t kVarMemoryTop = offsetof(VarsLayout, memory_top);
inline constexpr uint16_t kVarStrategy = offsetof(VarsLayout, strategy);
inline constexpr uint16_t kVarCurrentPsp = offsetof(VarsLayout, current_psp);
inline constexpr uint16_t kVarDta = offsetof(VarsLayout, dta);
inline constexpr uint16_t kVarDevices = offsetof(VarsLayout, devices);
inline constexpr uint16_t kVarDosTables = offsetof(VarsLayout, dos);
inline constexpr uint16_t kDosTablesSize = sizeof(VarsLayout::dos);

// 0060:0000  host-trap stubs, 8 bytes each: 0F FF <trap lo> <trap hi> CF, padded
inline constexpr uint16_t kStubSeg = 0x0060;
inline constexpr uint16_t kStubSize = 8;
inline constexpr uint16_t kStubCount = 64;  // 0060:0000 .. 0060:01FF

// 0080:0000  first memory control block
inline constexpr uint16_t kFirstMcbSeg = 0x0080;

// Conventional memory ends here unless DOSRT_MEMORY asks for less.
inline constexpr uint16_t kConventionalTop = 0xA000;

static_assert(kVarFirstMcb == 0x04 && kVarMemoryTop == 0x06 && kVarStrategy == 0x08);
static_assert(kVarCurrentPsp == 0x0A && kVarDta == 0x0C && kVarDevices == 0x10 && kVarDosTables == 0x40);
static_assert(uint32_t(kVectorTableSeg) * 16 + 256 * 4 <= uint32_t(kVarsSeg) * 16);
static_assert(uint32_t(kVarsSeg) * 16 + sizeof(VarsLayout) <= uint32_t(kStubSeg) * 16);
static_assert(uint32_t(kStubSeg) * 16 + kStubSize * kStubCount <= uint32_t(kFirstMcbSeg) * 16);

// A typed view of the runtime's variables in memory().
struct RuntimeVars {
  uint16_t first_mcb() const { return base::memory().read16(kVarsSeg, kVarFirstMcb); }
  uint16_t memory_top() const { return base::memory().read16(kVarsSeg, kVarMemoryTop); }
  uint16_t strategy() const { return base::memory().read16(kVarsSeg, kVarStrategy); }
  void set_strategy(uint16_t strategy) const { base::memory().write16(kVarsSeg, kVarStrategy, strategy); }
  uint16_t current_psp() const { return base::memory().read16(kVarsSeg, kVarCurrentPsp); }
  void set_current_psp(uint16_t psp) const { base::memory().write16(kVarsSeg, kVarCurrentPsp, psp); }
  base::FarPtr dta() const { return base::memory().read_far(kVarsSeg, kVarDta); }
  void set_dta(base::FarPtr dta) const { base::memory().write_far(kVarsSeg, kVarDta, dta); }
  // A freshly booted machine's: the magic, the chain from kFirstMcbSeg to
  // top, first fit, no process, no DTA.
  void init(uint16_t top) const;
  // True when the magic is in place.
  bool has_magic() const;
};

}  // namespace dosrt::machine::layout
