// The stand-in kernel's services.  The host trap sits inside the kernel's own
// block, so the code segment of the trap is the block that holds the state.
#include "dosrt/standin/standin.h"

#include <cstring>

#include "dosrt/base/fatal.h"
#include "dosrt/base/memory.h"
#include "dosrt/base/module_header.h"
#include "dosrt/base/music_table.h"
#include "dosrt/machine/host_trap.h"
#include "dosrt/standin/kernel_block.h"
#include "dosrt/standin/resident.h"

namespace dosrt::standin {

namespace {

inline constexpr uint16_t kNone = 0xFFFF;

uint16_t slot_segment(uint16_t k, int slot) { return KernelBlock{k}.driver(slot); }

// The module's ID as the kernel matches it: blank-padded to 15 characters,
// NUL in byte 15; an ID field without NUL gives its 16 characters.
void padded_id(uint16_t module_seg, uint8_t (&out)[16]) {
  char id[base::module_header::kIdSize + 1];
  base::ModuleHeader{module_seg}.id(id);
  std::memset(out, ' ', 15);
  out[15] = 0;
  std::memcpy(out, id, std::strlen(id));
}

// The first slot whose driver's padded ID equals the 16 bytes at ES:BX, or -1.
int find_by_name(uint16_t k, const base::Regs& r) {
  uint8_t wanted[16];
  base::memory().read({r.bx, r.es}, wanted, sizeof wanted);
  for (int slot = 0; slot < kDriverSlots; ++slot) {
    uint16_t seg = slot_segment(k, slot);
    if (!seg) continue;
    uint8_t id[16];
    padded_id(seg, id);
    if (std::memcmp(id, wanted, sizeof id) == 0) return slot;
  }
  return -1;
}

void register_module(uint16_t k, base::Regs& r) {
  for (int slot = 0; slot < kDriverSlots; ++slot) {
    if (slot_segment(k, slot)) continue;
    KernelBlock{k}.set_driver(slot, r.es);
    r.ax = uint16_t(slot);
    return;
  }
  r.ax = kNone;
}

void slot_query(uint16_t k, base::Regs& r) {
  uint16_t seg = r.al() < kDriverSlots ? slot_segment(k, r.al()) : 0;
  if (!seg) {
    r.ax = 1;
    return;
  }
  r.ax = 0;
  r.es = seg;
  r.bx = base::module_header::kId;
}

// Services 04h and 07h answer for the first driver of that name.
void name_query(uint16_t k, base::Regs& r) {
  int slot = find_by_name(k, r);
  if (slot < 0) {
    r.ax = kNone;
    r.cx = 0;
    return;
  }
  const base::ModuleHeader module{slot_segment(k, slot)};
  if (r.ah() == 0x07) {
    r.ax = module.type();
    return;
  }
  r.set_ch(module.major());
  r.set_cl(module.minor());
  r.ax = uint16_t(module.channels() << 8);
}

void set_music(uint16_t k, base::Regs& r) {
  const base::MusicTable table{{r.bx, r.es}};
  KernelBlock{k}.set_music_table(table.at);
  uint16_t tracks = 0;
  for (int i = 0; i < base::kMusicTracks; ++i)
    if (!table.track(i).is_null()) ++tracks;
  r.ax = tracks;
}

void kernel_service(base::Regs& r) {
  uint16_t k = r.cs;
  if (!is_kernel_block(k)) base::fatal("the kernel's host trap ran outside the kernel's block");
  switch (r.ah()) {
    case 0x00: register_module(k, r); break;
    case 0x03: slot_query(k, r); break;
    case 0x04:
    case 0x07: name_query(k, r); break;
    case 0x05: {
      int slot = find_by_name(k, r);
      r.ax = slot < 0 ? kNone : uint16_t(slot);
      break;
    }
    case 0x06: r.ax = 0; break;
    case 0x10: set_music(k, r); break;
    case 0x11: KernelBlock{k}.set_music_table(base::kNullPtr); break;
    case 0x12: KernelBlock{k}.count_call(kCalls12); break;
    case 0x13: KernelBlock{k}.count_call(kCalls13); break;
    case 0x14: KernelBlock{k}.set_value_14(r.bx); break;
    case 0x20: KernelBlock{k}.set_data({r.bx, r.es}, r.cl(), r.ch(), r.al()); break;
    default: r.ax = kNone; break;
  }
}

}  // namespace

void register_kernel_service() { machine::set_host_service(machine::kTrapKernel, kernel_service); }

}  // namespace dosrt::standin
