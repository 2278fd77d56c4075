// Interrupt 21h: vectors, version, date and time, memory blocks, the process.
#include "dosrt/dos/clock.h"
#include "dosrt/dos/int21_regs.h"
#include "dosrt/dos/int21_services.h"
#include "dosrt/dos/memory_services.h"
#include "dosrt/dos/process.h"
#include "dosrt/machine/interrupts.h"

namespace dosrt::dos::int21 {

namespace {

// The version reported by function 30h.
constexpr uint8_t kVersionMajor = 5, kVersionMinor = 0;

}  // namespace

void fn_set_vector(base::Regs& r) { dosrt::machine::set_vector(r.al(), ds_dx(r)); }  // 25h

void fn_get_date(base::Regs& r) {  // 2Ah
  Date d = get_date();
  r.cx = d.year;
  r.set_dh(d.month);
  r.set_dl(d.day);
  r.set_al(d.weekday);
}

void fn_get_time(base::Regs& r) {  // 2Ch
  Time t = get_time();
  r.set_ch(t.hour);
  r.set_cl(t.minute);
  r.set_dh(t.second);
  r.set_dl(t.hundredths);
}

void fn_version(base::Regs& r) {  // 30h
  r.set_al(kVersionMajor);
  r.set_ah(kVersionMinor);
  r.bx = 0;
  r.cx = 0;
}

void fn_get_vector(base::Regs& r) {  // 35h
  base::FarPtr v = dosrt::machine::get_vector(r.al());
  r.es = v.seg;
  r.bx = v.off;
}

void fn_allocate(base::Regs& r) {  // 48h
  uint16_t segment = 0, largest = 0;
  Error e = allocate(r.bx, &segment, &largest);
  if (e == kOk) r.ax = segment;
  else r.bx = largest;
  finish(r, e);
}

void fn_free(base::Regs& r) { finish(r, free_block(r.es)); }  // 49h

void fn_resize(base::Regs& r) {  // 4Ah
  uint16_t largest = 0;
  Error e = resize(r.es, r.bx, &largest);
  if (e != kOk) r.bx = largest;
  finish(r, e);
}

void fn_exit(base::Regs& r) { terminate(r.al()); }  // 4Ch

void fn_strategy(base::Regs& r) {  // 58h: 00h get, 01h set
  if (r.al() == 0) {
    r.ax = get_strategy();
    return succeed(r);
  }
  if (r.al() == 1) return finish(r, set_strategy(r.bx));
  fail(r, kInvalidFunction);
}

}  // namespace dosrt::dos::int21
