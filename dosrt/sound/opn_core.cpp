#include "dosrt/sound/opn_core.h"

namespace dosrt::sound {

namespace {

constexpr uint8_t kTimerAHigh = 0x24, kTimerALow = 0x25, kTimerB = 0x26, kTimerControl = 0x27;
constexpr uint8_t kLoadA = 0x01, kLoadB = 0x02, kResetA = 0x10, kResetB = 0x20;
constexpr uint8_t kId = 0xFF;
// Bits 2 and 3 of register 27h enable the flags of A and B.
constexpr unsigned kEnableShift = 2;

}  // namespace

OpnCore::OpnCore(unsigned step_unit, uint8_t id) : step_unit_(step_unit), id_(id) { update_periods(); }

void OpnCore::write(uint8_t value, Cycles now) {
  advance(now);
  start_busy(now);
  const uint8_t reg = address_;
  if (reg < Ssg::kRegisters) {
    ssg_.write(reg, value);
    return;
  }
  regs_[reg] = value;
  switch (reg) {
    case kTimerAHigh:
    case kTimerALow:
    case kTimerB: update_periods(); break;
    case kTimerControl: write_timer_control(value, now); break;
    // The prescaler: 2Dh divides the FM clock by 6 (as after a reset), 2Eh
    // by 3 and 2Fh by 2.
    case 0x2D:
      prescale_ = 6;
      update_periods();
      break;
    case 0x2E:
      prescale_ = 3;
      update_periods();
      break;
    case 0x2F:
      prescale_ = 2;
      update_periods();
      break;
    default: break;
  }
}

uint8_t OpnCore::read() const {
  if (address_ < Ssg::kRegisters) return ssg_.read(address_);
  return address_ == kId ? id_ : 0x00;
}

void OpnCore::write_timer_control(uint8_t value, Cycles now) {
  control_ = value;
  if (value & kResetA) flags_ &= uint8_t(~kFlagA);
  if (value & kResetB) flags_ &= uint8_t(~kFlagB);
  if (value & kLoadA)
    timer_a_.start(now);
  else
    timer_a_.stop();
  if (value & kLoadB)
    timer_b_.start(now);
  else
    timer_b_.stop();
}

void OpnCore::update_periods() {
  const unsigned na = unsigned(regs_[kTimerAHigh]) << 2 | (regs_[kTimerALow] & 0x03);
  const Cycles step = Cycles(step_unit_) * prescale_;
  timer_a_.set_period(step * (1024 - na));
  timer_b_.set_period(step * 16 * (256 - regs_[kTimerB]));
}

void OpnCore::advance(Cycles now) {
  const uint8_t set = control_ >> kEnableShift & uint8_t(~flag_mask_);
  if (timer_a_.advance(now) && (set & kFlagA)) flags_ |= kFlagA;
  if (timer_b_.advance(now) && (set & kFlagB)) flags_ |= kFlagB;
}

uint8_t OpnCore::status(Cycles now) const { return uint8_t((now < busy_until_ ? kBusy : 0) | flags_); }

Cycles OpnCore::next_event() const {
  Cycles next = kNever;
  // Only an overflow that sets a flag the mask lets through changes the
  // interrupt output.
  const uint8_t waiting = control_ >> kEnableShift & irq_mask_ & uint8_t(~flag_mask_ & ~flags_);
  if (waiting & kFlagA) next = timer_a_.next_overflow();
  if ((waiting & kFlagB) && timer_b_.next_overflow() < next) next = timer_b_.next_overflow();
  return next;
}

}  // namespace dosrt::sound
