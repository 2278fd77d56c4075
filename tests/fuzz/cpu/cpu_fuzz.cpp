// The first 28 bytes of an input are the registers (AX BX CX DX SI DI BP SP
// CS DS ES SS IP FLAGS), the rest is placed at CS:IP and at DS:0000; the CPU
// runs it for at most 4096 instructions.  Host traps other than number 0 go
// on; one bit of the flags word picks the 286's segment overrun.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "dosrt/cpu/cpu.h"

namespace {

bool on_trap(void*, uint16_t number, dosrt::base::Regs& regs) {
  regs.ax = uint16_t(regs.ax ^ number);
  return number != 0;
}

uint16_t word(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kRegBytes = 28;
  static auto* mem = new dosrt::base::Memory();
  if (size < kRegBytes) return 0;
  uint16_t v[14];
  for (int i = 0; i < 14; ++i) v[i] = word(data + 2 * i);
  dosrt::base::Regs r;
  r.ax = v[0]; r.bx = v[1]; r.cx = v[2]; r.dx = v[3]; r.si = v[4]; r.di = v[5]; r.bp = v[6];
  r.sp = v[7]; r.cs = v[8]; r.ds = v[9]; r.es = v[10]; r.ss = v[11]; r.ip = v[12]; r.flags = v[13];
  mem->clear();
  mem->write({r.ip, r.cs}, data + kRegBytes, size - kRegBytes);
  mem->write({0, r.ds}, data + kRegBytes, size - kRegBytes);
  dosrt::cpu::Cpu cpu(*mem, dosrt::cpu::Hooks{on_trap, nullptr, nullptr, nullptr});
  cpu.set_segment_overrun(r.flags & 0x0008);
  cpu.set_regs(r);
  cpu.run(4096);
  return 0;
}
