#include "dosrt/devices/real_time_clock.h"

#include <algorithm>

#include "dosrt/base/calendar.h"

namespace dosrt::devices {

namespace {

constexpr uint8_t kUpdating = 0x80;  // register A
constexpr uint8_t kSet = 0x80, kPeriodicOn = 0x40, kAlarmOn = 0x20, kUpdateOn = 0x10, kBinary = 0x04,
                  kHours24 = 0x02;  // register B
constexpr uint8_t kIrq = 0x80, kPeriodic = 0x40, kAlarm = 0x20, kUpdate = 0x10;  // register C
constexpr uint8_t kValidRam = 0x80;                                             // register D
constexpr uint8_t kDontCare = 0xC0;
constexpr int64_t kSecondsPerDay = 86'400;

uint8_t bcd(unsigned v) { return uint8_t((v / 10 % 10) << 4 | v % 10); }

// The periodic interrupt's rate in Hz for the rate bits of register A (0:
// none), on the 32.768 kHz time base.
uint64_t periodic_hz(uint8_t a) {
  const int r = a & 0x0F;
  if (r == 0) return 0;
  if (r <= 2) return 256u >> (r - 1);
  return 65536u >> r;
}

}  // namespace

RealTimeClock::RealTimeClock(Board& board) : board_(board) {
  board.claim(*this, kIndexPort, kDataPort);
  power_on();
}

void RealTimeClock::power_on() {
  ram_.fill(0);
  index_ = 0;
  a_ = kBiosA;
  b_ = kBiosB;
  ram_[0x14] = 0x20;  // equipment: no diskette, no coprocessor, 80-column colour video
  set_base_memory(640);
  last_read_ = board_.now();
  follow_line();
}

void RealTimeClock::set_clock(const CalendarTime& t) {
  base_ = t;
  set_at_ = board_.now();
  phase_ = board_.clock().rate() * t.hundredths / 100;
  last_read_ = set_at_;
  ram_[0x32] = bcd(t.year / 100u);
  set_checksum();
  follow_line();
}

void RealTimeClock::set_base_memory(uint16_t kib) {
  ram_[0x15] = uint8_t(kib);
  ram_[0x16] = uint8_t(kib >> 8);
  set_checksum();
}

void RealTimeClock::set_checksum() {
  unsigned sum = 0;
  for (int i = 0x10; i <= 0x2D; ++i) sum += ram_[i];
  ram_[0x2E] = uint8_t(sum >> 8);
  ram_[0x2F] = uint8_t(sum);
}

void RealTimeClock::set_registers(uint8_t a, uint8_t b) {
  a_ = a & 0x7F;
  b_ = b;
  follow_line();
}

int64_t RealTimeClock::seconds_at(Time t) const {
  return int64_t((std::max(t, set_at_) - set_at_ + phase_) / board_.clock().rate());
}

Time RealTimeClock::into_second(Time t) const {
  return (std::max(t, set_at_) - set_at_ + phase_) % board_.clock().rate();
}

uint64_t RealTimeClock::periods_at(Time t) const {
  const uint64_t hz = periodic_hz(a_);
  return hz ? board_.clock().cycles_at(std::max(t, set_at_) - set_at_, Frequency{hz}) : 0;
}

CalendarTime RealTimeClock::time_at(int64_t seconds) const {
  const int64_t of_day = (base_.hour * 60 + base_.minute) * 60 + base_.second + seconds;
  const int64_t days = base::days_from_civil(base_.year, base_.month, base_.day) + of_day / kSecondsPerDay;
  const int64_t rest = of_day % kSecondsPerDay;
  const base::CivilDate date = base::civil_from_days(days);
  CalendarTime t = base_;
  t.year = uint16_t(date.year);
  t.month = uint8_t(date.month);
  t.day = uint8_t(date.day);
  t.weekday = uint8_t((base_.weekday + of_day / kSecondsPerDay) % 7);
  t.hour = uint8_t(rest / 3600);
  t.minute = uint8_t(rest / 60 % 60);
  t.second = uint8_t(rest % 60);
  return t;
}

uint8_t RealTimeClock::shown(uint8_t value) const { return b_ & kBinary ? value : bcd(value); }

uint8_t RealTimeClock::shown_hour(uint8_t hour) const {
  if (b_ & kHours24) return shown(hour);
  const uint8_t twelve = hour % 12 == 0 ? 12 : hour % 12;
  return uint8_t(shown(twelve) | (hour >= 12 ? 0x80 : 0));
}

uint8_t RealTimeClock::time_register(int index) const {
  const CalendarTime t = time_at(seconds_at(board_.now()));
  switch (index) {
    case 0: return shown(t.second);
    case 2: return shown(t.minute);
    case 4: return shown_hour(t.hour);
    case 6: return uint8_t(t.weekday + 1);  // 1 = Sunday
    case 7: return shown(t.day);
    case 8: return shown(t.month);
    case 9: return shown(uint8_t(t.year % 100));
    default: return ram_[index];  // the alarm
  }
}

bool RealTimeClock::alarm_matches(const CalendarTime& t) const {
  const uint8_t now[] = {shown(t.second), shown(t.minute), shown_hour(t.hour)};
  for (int i = 0; i < 3; ++i) {
    const uint8_t alarm = ram_[1 + 2 * i];
    if (alarm < kDontCare && alarm != now[i]) return false;
  }
  return true;
}

uint8_t RealTimeClock::flags() const {
  const Time now = board_.now();
  uint8_t c = 0;
  const int64_t from = seconds_at(last_read_), to = seconds_at(now);
  if (to > from && !(b_ & kSet)) {
    c |= kUpdate;
    for (int64_t s = std::max(from + 1, to - kSecondsPerDay + 1); s <= to; ++s)
      if (alarm_matches(time_at(s))) {
        c |= kAlarm;
        break;
      }
  }
  if (periods_at(now) > periods_at(last_read_)) c |= kPeriodic;
  if (c & b_ & (kPeriodic | kAlarm | kUpdate)) c |= kIrq;  // the enables sit at the flags' bits
  return c;
}

// The line follows the interrupt flag; while it is low, the clock asks to be
// woken at its next enabled event.
void RealTimeClock::follow_line() {
  const bool irq = flags() & kIrq;
  if (irq != line_) {
    line_ = irq;
    board_.set_line(kLine, irq);
  }
  Time next = kNever;
  if (!irq) {
    const Time now = board_.now();
    const uint64_t hz = periodic_hz(a_);
    if ((b_ & kPeriodicOn) && hz)
      next = set_at_ + board_.clock().time_of_cycle(periods_at(now) + 1, Frequency{hz});
    if (b_ & (kUpdateOn | kAlarmOn))
      next = std::min(next, set_at_ + Time(seconds_at(now) + 1) * board_.clock().rate() - phase_);
  }
  if (next == kNever) board_.cancel_wake(*this);
  else board_.wake_at(*this, next);
}

void RealTimeClock::wake(Time) { follow_line(); }

uint8_t RealTimeClock::read(uint16_t port) {
  if (port == kIndexPort) return 0xFF;  // the index cannot be read back
  switch (index_) {
    case 0x0A: {
      const Time rate = board_.clock().rate(), in = into_second(board_.now());
      const bool updating = !(b_ & kSet) && (in >= rate - rate * 244 / 1'000'000 || in < rate * 1984 / 1'000'000);
      return uint8_t(a_ | (updating ? kUpdating : 0));
    }
    case 0x0B: return b_;
    case 0x0C: {
      const uint8_t c = flags();
      last_read_ = board_.now();
      follow_line();
      return c;
    }
    case 0x0D: return kValidRam;
    default: return index_ <= 9 ? time_register(index_) : ram_[index_];
  }
}

void RealTimeClock::write(uint16_t port, uint8_t value) {
  if (port == kIndexPort) {
    index_ = value & 0x7F;  // bit 7 masks the NMI, which nothing raises here
    return;
  }
  switch (index_) {
    case 0: case 2: case 4: case 6: case 7: case 8: case 9:
    case 0x0C: case 0x0D:
      return;  // the time and date stay the host's; C and D are read-only
    case 0x0A: a_ = value & 0x7F; break;
    case 0x0B: b_ = value; break;
    default: ram_[index_] = value; return;
  }
  follow_line();
}

}  // namespace dosrt::devices
