#include "dosrt/sound/ym2608.h"

namespace dosrt::sound {

namespace {

constexpr uint8_t kIrqEnable = 0x29;
constexpr uint8_t kBrdy = 0x08;

}  // namespace

uint8_t Ym2608::read(uint8_t pins, Cycles now) {
  core_.advance(now);
  switch (pins & 3) {
    case 0: return core_.status(now);
    case 1: return core_.read();
    case 2: return uint8_t(core_.status(now) | kBrdy);
    default: return 0x00;
  }
}

void Ym2608::write(uint8_t pins, uint8_t value, Cycles now) {
  switch (pins & 3) {
    case 0: core_.select(value); break;
    case 1: write_bank0(value, now); break;
    case 2: address1_ = value; break;
    default:
      core_.advance(now);
      core_.start_busy(now);
      bank1_[address1_] = value;
      break;
  }
}

void Ym2608::write_bank0(uint8_t value, Cycles now) {
  core_.write(value, now);
  if (core_.selected() == kIrqEnable) core_.set_irq_mask(value);
}

}  // namespace dosrt::sound
