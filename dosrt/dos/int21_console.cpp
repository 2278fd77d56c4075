// Interrupt 21h: console output.
#include "dosrt/dos/console.h"
#include "dosrt/dos/int21_regs.h"
#include "dosrt/dos/int21_services.h"

namespace dosrt::dos::int21 {

namespace {

void console_out(uint8_t c) { console_write(1, &c, 1); }

}  // namespace

void fn_char_out(base::Regs& r) {  // 02h
  console_out(r.dl());
  r.set_al(r.dl());
}

void fn_direct_console(base::Regs& r) {  // 06h: DL = FFh reads a waiting key (ZF clear), else ZF set and AL = 0
  if (r.dl() == 0xFF) {
    const bool waiting = key_waiting();
    r.set_al(waiting ? uint8_t(read_key()) : 0);
    r.flags = uint16_t(waiting ? r.flags & ~base::kZero : r.flags | base::kZero);
    return;
  }
  console_out(r.dl());
  r.set_al(r.dl());
}

void fn_key_input(base::Regs& r) { r.set_al(uint8_t(read_key())); }  // 07h, 08h: without echo

void fn_input_status(base::Regs& r) { r.set_al(key_waiting() ? 0xFF : 0x00); }  // 0Bh

void fn_print_string(base::Regs& r) {  // 09h
  print_dollar(ds_dx(r));
  r.set_al('$');
}

}  // namespace dosrt::dos::int21
