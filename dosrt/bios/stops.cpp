// The interrupts after which a PC would not go on with the program: a
// processor fault that nobody hooked (its default handler would return to the
// same instruction for ever), the start of ROM BASIC, a restart.  Each ends
// the call at once through the fatal path, naming where it happened.
#include <cstdio>
#include <string>

#include "dosrt/base/fatal.h"
#include "dosrt/base/memory.h"
#include "dosrt/bios/services.h"
#include "dosrt/machine/trace.h"

namespace dosrt::bios {

namespace {

constexpr int kMaxPrefixes = 15;
constexpr uint8_t kIntOpcode = 0xCD, kBoundOpcode = 0x62;

bool is_prefix(uint8_t b) {
  return b == 0x26 || b == 0x2E || b == 0x36 || b == 0x3E || b == 0xF0 || b == 0xF2 || b == 0xF3;
}

// Where the interrupt returns to: the IRET frame on the stack of the stub.
base::FarPtr return_address(const base::Regs& r) { return base::memory().read_far(r.ss, r.sp); }

std::string where(base::FarPtr p) {
  char s[16];
  std::snprintf(s, sizeof s, "%04X:%04X", p.seg, p.off);
  return s;
}

// The instruction's prefixes, its opcode and the byte after it, in hex.
std::string instruction_bytes(base::FarPtr at) {
  const base::Memory& m = base::memory();
  std::string text;
  uint16_t off = at.off;
  for (int i = 0; i < kMaxPrefixes && is_prefix(m.read8(at.seg, off)); ++i) off = uint16_t(off + 1);
  const uint16_t end = uint16_t(off + 2);
  for (uint16_t o = at.off; o != end; o = uint16_t(o + 1)) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%s%02X", text.empty() ? "" : " ", m.read8(at.seg, o));
    text += hex;
  }
  return text;
}

// The opcode of the instruction at p, past its prefixes.
uint8_t opcode_at(base::FarPtr p) {
  const base::Memory& m = base::memory();
  uint16_t off = p.off;
  for (int i = 0; i < kMaxPrefixes && is_prefix(m.read8(p.seg, off)); ++i) off = uint16_t(off + 1);
  return m.read8(p.seg, off);
}

// True when the interrupt came from an INT n instruction just before p.
bool from_int_instruction(base::FarPtr p, uint8_t n) {
  const base::Memory& m = base::memory();
  return m.read8(p.seg, uint16_t(p.off - 2)) == kIntOpcode && m.read8(p.seg, uint16_t(p.off - 1)) == n;
}

base::FarPtr int_instruction(base::FarPtr after) { return base::FarPtr{uint16_t(after.off - 2), after.seg}; }

}  // namespace

void int00_divide_error(base::Regs& regs) {
  machine::trace("int 00h divide error");
  const base::FarPtr at = return_address(regs);
  base::fatal("divide overflow at " + where(at) + " (" + instruction_bytes(at) + ")");
}

// The print-screen interrupt is also where the processor sends a BOUND whose
// index lies outside its bounds; printing the screen has nothing to do here.
void int05_print_screen(base::Regs& regs) {
  const base::FarPtr at = return_address(regs);
  if (!from_int_instruction(at, 0x05) && opcode_at(at) == kBoundOpcode) {
    machine::trace("int 05h BOUND range exceeded");
    base::fatal("BOUND range exceeded at " + where(at) + " (" + instruction_bytes(at) + ")");
  }
  machine::trace("int 05h print screen");
}

void int06_invalid_opcode(base::Regs& regs) {
  const base::FarPtr at = return_address(regs);
  if (from_int_instruction(at, 0x06)) {  // a program's own INT 6 comes back
    machine::trace("int 06h from software");
    return;
  }
  machine::trace("int 06h invalid opcode");
  base::fatal("invalid opcode " + instruction_bytes(at) + " at " + where(at) +
              ": an instruction the 80186 does not have (interrupt 6 is not hooked)");
}

void int18_no_rom_basic(base::Regs& regs) {
  machine::trace("int 18h start ROM BASIC");
  base::fatal("int 18h at " + where(int_instruction(return_address(regs))) + ": there is no ROM BASIC to start");
}

void int19_restart(base::Regs& regs) {
  machine::trace("int 19h restart");
  base::fatal("int 19h at " + where(int_instruction(return_address(regs))) + ": the program restarted the machine");
}

void restart_address(base::Regs&) {
  machine::trace("restart address FFFF:0000");
  base::fatal("the program jumped to the processor's restart address FFFF:0000");
}

}  // namespace dosrt::bios
