#include "dosrt/sound/ym2608.h"

#include <algorithm>

namespace dosrt::sound {

namespace {

constexpr uint8_t kIrqEnable = 0x29;
constexpr uint8_t kFlagControl = 0x10, kAdpcmRegisters = 0x10;
constexpr uint8_t kFlagReset = 0x80;
// Timer A, timer B, EOS, BRDY, ZERO: the flags of 29h and 10h.
constexpr uint8_t kFlags = 0x1F;
constexpr uint8_t kAdpcmFlagsAtReset = AdpcmUnit::kEos | AdpcmUnit::kBrdy | AdpcmUnit::kZero;

}  // namespace

Ym2608::Ym2608() : OpnChip(24, 0x01) { set_masks(kFlags, kAdpcmFlagsAtReset); }

uint8_t Ym2608::read(uint8_t pins, Cycles now) {
  advance(now);
  switch (pins & 3) {
    case 0: return core_.status(now);
    case 1: return core_.read();
    case 2: return uint8_t(core_.status(now) | adpcm_.flags());
    default: return address1_ < kAdpcmRegisters ? adpcm_.read(address1_, now) : 0x00;
  }
}

void Ym2608::write(uint8_t pins, uint8_t value, Cycles now) {
  switch (pins & 3) {
    case 0: core_.select(value); break;
    case 1: write_bank0(value, now); break;
    case 2: address1_ = value; break;
    default: write_bank1(value, now); break;
  }
}

void Ym2608::advance(Cycles now) {
  core_.advance(now);
  adpcm_.advance(now);
}

bool Ym2608::irq_line() const { return ((core_.flags() | adpcm_.flags()) & irq_enable_) != 0; }

Cycles Ym2608::next_event() const { return std::min(core_.next_event(), adpcm_.next_event(irq_enable_)); }

void Ym2608::write_bank0(uint8_t value, Cycles now) {
  adpcm_.advance(now);
  core_.write(value, now);
  if (core_.selected() == kIrqEnable) set_masks(value & kFlags, flag_mask_);
}

void Ym2608::write_bank1(uint8_t value, Cycles now) {
  advance(now);
  core_.start_busy(now);
  bank1_[address1_] = value;
  if (address1_ < kAdpcmRegisters) {
    adpcm_.write(address1_, value, now);
  } else if (address1_ == kFlagControl) {
    if (value & kFlagReset) {
      core_.reset_flags();
      adpcm_.reset_flags();
    } else {
      set_masks(irq_enable_, value & kFlags);
    }
  }
}

void Ym2608::set_masks(uint8_t irq_enable, uint8_t flag_mask) {
  irq_enable_ = irq_enable;
  flag_mask_ = flag_mask;
  core_.set_irq_mask(irq_enable);
  core_.set_flag_mask(flag_mask);
  adpcm_.set_flag_mask(flag_mask);
}

}  // namespace dosrt::sound
