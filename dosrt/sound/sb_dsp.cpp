#include "dosrt/sound/sb_dsp.h"

#include <cstddef>

namespace dosrt::sound {

namespace {

constexpr uint8_t kReset = 0x06, kReadData = 0x0A, kWrite = 0x0C, kReadStatus = 0x0E;
constexpr uint8_t kReady = 0xAA;
// Output never grows past this: a program that asks without reading loses
// the oldest answers, as the DSP's small buffer would.
constexpr std::size_t kOutputLimit = 64;

// The argument bytes of the commands that take any.
unsigned argument_bytes(uint8_t command) {
  switch (command) {
    case 0x10:
    case 0x40:
    case 0xE0:
    case 0xE4: return 1;
    case 0x14:
    case 0x16:
    case 0x17:
    case 0x24:
    case 0x48:
    case 0x74:
    case 0x75:
    case 0x76:
    case 0x77:
    case 0x80: return 2;
    default: return 0;
  }
}

}  // namespace

void SbDsp::advance(Cycles now) {
  if (reset_pending_ && now >= ready_at_) {
    reset_pending_ = false;
    answer(kReady);
  }
}

uint8_t SbDsp::read(uint8_t pins, Cycles now) {
  advance(now);
  switch (pins & 0x0F) {
    case kReadData:
      if (!output_.empty()) {
        last_read_ = output_.front();
        output_.pop_front();
      }
      return last_read_;
    case kWrite: return (in_reset_ || reset_pending_) ? 0xFF : 0x7F;
    case kReadStatus: irq_ = false; return output_.empty() ? 0x7F : 0xFF;
    default: return 0xFF;
  }
}

void SbDsp::write(uint8_t pins, uint8_t value, Cycles now) {
  advance(now);
  switch (pins & 0x0F) {
    case kReset: write_reset(value, now); break;
    case kWrite:
      if (!in_reset_ && !reset_pending_) take(value);
      break;
    default: break;
  }
}

void SbDsp::write_reset(uint8_t value, Cycles now) {
  if (value & 1) {
    in_reset_ = true;
    reset_pending_ = false;
    output_.clear();
    wanted_ = got_ = 0;
    speaker_ = false;
    irq_ = false;
    return;
  }
  if (!in_reset_) return;
  in_reset_ = false;
  reset_pending_ = true;
  ready_at_ = now + kResetCycles;
}

void SbDsp::take(uint8_t byte) {
  if (wanted_ > got_) {
    args_[got_++] = byte;
    if (got_ == wanted_) run_command();
    return;
  }
  command_ = byte;
  wanted_ = argument_bytes(byte);
  got_ = 0;
  if (!wanted_) run_command();
}

void SbDsp::run_command() {
  wanted_ = got_ = 0;
  switch (command_) {
    case 0x20: answer(0x80); break;
    case 0xD1: speaker_ = true; break;
    case 0xD3: speaker_ = false; break;
    case 0xD8: answer(speaker_ ? 0xFF : 0x00); break;
    case 0xE0: answer(uint8_t(~args_[0])); break;
    case 0xE1:
      answer(0x02);
      answer(0x01);
      break;
    case 0xE4: test_ = args_[0]; break;
    case 0xE8: answer(test_); break;
    case 0xF2: irq_ = true; break;
    default: break;
  }
  while (output_.size() > kOutputLimit) output_.pop_front();
}

}  // namespace dosrt::sound
