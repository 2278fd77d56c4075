// Interrupt 21h: the DOS's switches and flags: verify (2Eh, 54h), Ctrl-Break
// and the version DOS really is (33h), InDOS (34h), the switch character (37h).
#include "dosrt/dos/int21_regs.h"
#include "dosrt/dos/int21_services.h"
#include "dosrt/machine/dos_tables.h"

namespace dosrt::dos::int21 {

namespace {

constexpr uint8_t kBadSubfunction = 0xFF;
constexpr uint8_t kTrueMajor = 5, kTrueMinor = 0;
constexpr char kSwitchCharacter = '/';

}  // namespace

void fn_set_verify(base::Regs& r) { machine::set_verify_writes(r.al() != 0); }  // 2Eh

void fn_break(base::Regs& r) {  // 33h
  switch (r.al()) {
    case 0x00:  // get: DL
      r.set_dl(machine::break_checking());
      return;
    case 0x01:  // set from DL
      machine::set_break_checking(r.dl() != 0);
      return;
    case 0x02: {  // set from DL, the old state in DL
      const bool was = machine::break_checking();
      machine::set_break_checking(r.dl() != 0);
      r.set_dl(was);
      return;
    }
    case 0x05:  // boot drive, 1 = A:
      r.set_dl(machine::kBootDrive);
      return;
    case 0x06:  // the true version: BL.BH, revision 0 in DL, DH: neither in ROM nor in the HMA
      r.set_bl(kTrueMajor);
      r.set_bh(kTrueMinor);
      r.set_dl(0);
      r.set_dh(0);
      return;
    default: r.set_al(kBadSubfunction);
  }
}

void fn_in_dos(base::Regs& r) {  // 34h: ES:BX -> the InDOS flag
  const base::FarPtr flag = machine::in_dos_flag();
  r.es = flag.seg;
  r.bx = flag.off;
}

void fn_switch_character(base::Regs& r) {  // 37h
  switch (r.al()) {
    case 0x00:  // get: DL; always "/", as DOS 5 has it
      r.set_dl(kSwitchCharacter);
      r.set_al(0);
      return;
    case 0x01:  // set: taken and ignored
      r.set_al(0);
      return;
    case 0x02:  // device names need no "\DEV\" before them: DL = FFh
      r.set_dl(0xFF);
      r.set_al(0);
      return;
    case 0x03: r.set_al(0); return;
    default: r.set_al(kBadSubfunction);
  }
}

void fn_get_verify(base::Regs& r) { r.set_al(machine::verify_writes()); }  // 54h

}  // namespace dosrt::dos::int21
