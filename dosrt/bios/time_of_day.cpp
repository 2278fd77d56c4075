// Interrupt 1Ah, time of day: the timer's tick count in the BIOS's data area
// (counted by the timer interrupt), and the real-time clock's time and date
// in BCD from the host's clock (DOSRT_CLOCK fixes it).  Setting the clock is
// accepted and leaves the host's clock alone.
#include "dosrt/bios/services.h"
#include "dosrt/host/clock.h"
#include "dosrt/machine/bios_data_area.h"

namespace dosrt::bios {

namespace {

uint8_t bcd(unsigned value) { return uint8_t((value / 10) << 4 | (value % 10)); }

void read_ticks(base::Regs& r) {  // 00h: AL non-zero once midnight passed since the last read
  const machine::BiosDataArea bda;
  const uint32_t ticks = bda.tick_count();
  r.cx = uint16_t(ticks >> 16);
  r.dx = uint16_t(ticks);
  r.set_al(bda.midnight());
  bda.set_midnight(0);
}

void set_ticks(base::Regs& r) {  // 01h
  const machine::BiosDataArea bda;
  bda.set_tick_count(uint32_t(r.cx) << 16 | r.dx);
  bda.set_midnight(0);
}

void read_clock(base::Regs& r) {  // 02h: standard time, no daylight saving
  const host::Time t = host::get_time();
  r.set_ch(bcd(t.hour));
  r.set_cl(bcd(t.minute));
  r.set_dh(bcd(t.second));
  r.set_dl(0);
  r.set_carry(false);
}

void read_date(base::Regs& r) {  // 04h
  const host::Date d = host::get_date();
  r.set_ch(bcd(d.year / 100));
  r.set_cl(bcd(d.year % 100));
  r.set_dh(bcd(d.month));
  r.set_dl(bcd(d.day));
  r.set_carry(false);
}

void accept(base::Regs& r) { r.set_carry(false); }  // 03h, 05h, 07h

void no_alarm(base::Regs& r) { r.set_carry(true); }  // 06h: no alarm interrupt can come

constexpr Function kFunctions[] = {
    {0x00, read_ticks, "read tick count"},
    {0x01, set_ticks, "set tick count"},
    {0x02, read_clock, "read real-time clock"},
    {0x03, accept, "set real-time clock (host clock left alone)"},
    {0x04, read_date, "read date"},
    {0x05, accept, "set date (host clock left alone)"},
    {0x06, no_alarm, "set alarm (refused: carry set)"},
    {0x07, accept, "reset alarm"},
};

}  // namespace

void int1a_time_of_day(base::Regs& regs) { dispatch(0x1A, kFunctions, regs, no_alarm, "carry set"); }

}  // namespace dosrt::bios
