// Interrupt 21h: console output.
#include "dosrt/dos/console.h"
#include "dosrt/dos/int21_regs.h"
#include "dosrt/dos/int21_services.h"

namespace dosrt::dos::int21 {

namespace {

void console_out(uint8_t c) { console_write(1, &c, 1); }

}  // namespace

void fn_char_out(Regs& r) {  // 02h
  console_out(r.dl());
  r.set_al(r.dl());
}

void fn_direct_console(Regs& r) {  // 06h: output; input finds no key waiting
  if (r.dl() == 0xFF) {
    r.set_al(0);
    r.flags |= kZero;
    return;
  }
  console_out(r.dl());
  r.set_al(r.dl());
}

void fn_print_string(Regs& r) {  // 09h
  print_dollar(ds_dx(r));
  r.set_al('$');
}

}  // namespace dosrt::dos::int21
