#include "dosrt/sound/ym3812.h"

namespace dosrt::sound {

namespace {

constexpr uint8_t kTimer1 = 0x02, kTimer2 = 0x03, kTimerControl = 0x04;
constexpr uint8_t kReset = 0x80, kMask1 = 0x40, kMask2 = 0x20, kStart2 = 0x02, kStart1 = 0x01;
constexpr Cycles kStep1 = 288, kStep2 = 1152;

}  // namespace

Ym3812::Ym3812() {
  timer1_.set_period(kStep1 * 256);
  timer2_.set_period(kStep2 * 256);
}

uint8_t Ym3812::read(uint8_t pins, Cycles now) {
  if (pins & 1) return 0xFF;
  advance(now);
  return uint8_t((flags_ ? kIrq : 0) | flags_ | kAlwaysSet);
}

void Ym3812::write(uint8_t pins, uint8_t value, Cycles now) {
  if (pins & 1)
    write_data(value, now);
  else
    address_ = value;
}

void Ym3812::write_data(uint8_t value, Cycles now) {
  advance(now);
  regs_[address_] = value;
  switch (address_) {
    case kTimer1: timer1_.set_period(kStep1 * (256 - value)); break;
    case kTimer2: timer2_.set_period(kStep2 * (256 - value)); break;
    case kTimerControl: write_timer_control(value, now); break;
    default: break;
  }
}

void Ym3812::write_timer_control(uint8_t value, Cycles now) {
  if (value & kReset) {
    flags_ = 0;
    return;
  }
  masks_ = value & (kMask1 | kMask2);
  if (value & kStart1)
    timer1_.start(now);
  else
    timer1_.stop();
  if (value & kStart2)
    timer2_.start(now);
  else
    timer2_.stop();
}

void Ym3812::advance(Cycles now) {
  if (timer1_.advance(now) && !(masks_ & kMask1)) flags_ |= kFlag1;
  if (timer2_.advance(now) && !(masks_ & kMask2)) flags_ |= kFlag2;
}

Cycles Ym3812::next_event() const {
  Cycles next = kNever;
  if (!(masks_ & kMask1) && !(flags_ & kFlag1)) next = timer1_.next_overflow();
  if (!(masks_ & kMask2) && !(flags_ & kFlag2) && timer2_.next_overflow() < next) next = timer2_.next_overflow();
  return next;
}

}  // namespace dosrt::sound
