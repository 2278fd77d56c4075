// Interrupt 21h: the process and the DOS's own lists: keep resident (31h),
// the last child's return code (4Dh), the current PSP (51h, 62h), the list of
// lists (52h) and the extended error (59h).
#include <cstdio>

#include "dosrt/dos/extended_error.h"
#include "dosrt/dos/int21_regs.h"
#include "dosrt/dos/int21_services.h"
#include "dosrt/dos/process.h"
#include "dosrt/host/console_out.h"
#include "dosrt/machine/dos_tables.h"
#include "dosrt/machine/execute.h"

namespace dosrt::dos::int21 {

// Code that keeps itself resident runs here only as a call from a program (a
// driver's init): the program must get its call back, so the call ends at
// once with AX = 0, which refuses what the code was called for, and standard
// error says so.  With nothing to return to, the program ends as DOS ends it.
void fn_keep_resident(base::Regs& r) {  // 31h
  const uint16_t ip = base::memory().read16(r.ss, r.sp), cs = base::memory().read16(r.ss, uint16_t(r.sp + 2));
  char note[160];
  std::snprintf(note, sizeof note,
                "int 21h AH=31h (keep resident) at %04X:%04X: code called by a program returns to it, "
                "so the call ends here with AX=0",
                cs, uint16_t(ip - 2));
  host::diagnostic(note);
  const uint8_t status = r.al();
  r.ax = 0;
  if (!machine::end_current_run()) terminate(status);
}

// No program here starts another, so there is never a child's code: AH = 0
// (a normal end) and AL = 0.
void fn_child_status(base::Regs& r) { r.ax = 0; }  // 4Dh

void fn_get_psp(base::Regs& r) { r.bx = current_psp(); }  // 51h, 62h

void fn_list_of_lists(base::Regs& r) {  // 52h: ES:BX, the first MCB's segment at ES:[BX-2]
  const base::FarPtr list = machine::list_of_lists();
  r.es = list.seg;
  r.bx = list.off;
}

void fn_extended_error(base::Regs& r) {  // 59h
  const ExtendedError e = last_error();
  r.ax = e.code;
  r.set_bh(e.error_class);
  r.set_bl(e.action);
  r.set_ch(e.locus);
}

}  // namespace dosrt::dos::int21
