#include "dosrt/sound/sb_dsp.h"

#include <algorithm>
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
    case 0x38:
    case 0x40:
    case 0xE0:
    case 0xE2:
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

// The bytes moved at a time; a transfer that caught up after a long while
// moves what is due in steps of this.
constexpr unsigned kChunk = 256;
constexpr uint8_t kSilence = 0x80;

uint32_t length_of(const uint8_t* args) { return uint32_t(args[0] | args[1] << 8) + 1; }

}  // namespace

void SbDsp::advance(Cycles now) {
  now_ = now;
  if (reset_pending_ && now >= ready_at_) {
    reset_pending_ = false;
    answer(kReady);
  }
  run_transfer(now);
}

Cycles SbDsp::next_event() const {
  const Transfer& t = transfer_;
  if (t.direction == Direction::kNone || t.halted || t.stalled) return kNever;
  return t.next + t.left * period();
}

void SbDsp::start(Direction direction, uint32_t length, bool auto_init, bool high_speed) {
  transfer_ = Transfer{};
  transfer_.direction = direction;
  transfer_.auto_init = auto_init;
  transfer_.high_speed = high_speed;
  transfer_.left = length;
  transfer_.next = now_;
  show_request();
  run_transfer(now_);
}

// Moves the bytes due up to now, block after block; a stalled transfer tries
// again from now.
void SbDsp::run_transfer(Cycles now) {
  Transfer& t = transfer_;
  if (t.direction == Direction::kNone || t.halted) return;
  if (t.stalled) t.next = now;
  while (t.direction != Direction::kNone && t.next <= now) {
    if (t.left == 0) {
      end_block();
      continue;
    }
    const uint32_t due = uint32_t(std::min<Cycles>(t.left, (now - t.next) / period() + 1));
    const bool short_of_due = move(due) < due;
    if (t.stalled != short_of_due) {
      t.stalled = short_of_due;
      show_request();
    }
    if (short_of_due) return;
  }
}

uint32_t SbDsp::move(uint32_t n) {
  if (transfer_.direction == Direction::kSilence) {
    transfer_.left -= n;
    transfer_.next += n * period();
    return n;
  }
  uint8_t bytes[kChunk];
  const bool input = transfer_.direction == Direction::kInput;
  if (input) std::fill(bytes, bytes + kChunk, kSilence);
  uint32_t moved = 0;
  while (link_ && moved < n) {
    const unsigned chunk = unsigned(std::min<uint32_t>(n - moved, kChunk));
    const unsigned got = input ? link_->from_chip(bytes, chunk) : link_->to_chip(bytes, chunk);
    moved += got;
    if (got < chunk) break;
  }
  transfer_.left -= moved;
  transfer_.next += moved * period();
  return moved;
}

void SbDsp::end_block() {
  irq_ = true;
  if (transfer_.auto_init && !transfer_.last_block)
    transfer_.left = block_size_;
  else
    transfer_ = Transfer{};
}

void SbDsp::halt() {
  Transfer& t = transfer_;
  if (t.direction == Direction::kNone || t.halted) return;
  t.halted = true;
  t.halted_for = t.stalled || t.next <= now_ ? 0 : t.next - now_;
  show_request();
}

void SbDsp::go_on() {
  Transfer& t = transfer_;
  if (!t.halted) return;
  t.halted = false;
  t.next = now_ + t.halted_for;
  show_request();
  run_transfer(now_);
}

// The request stays up while the DSP waits for a byte the channel does not
// move.
void SbDsp::show_request() {
  const Transfer& t = transfer_;
  if (link_) link_->request(t.direction != Direction::kNone && t.stalled && !t.halted);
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
    case kWrite: return (in_reset_ || reset_pending_ || transfer_.high_speed) ? 0xFF : 0x7F;
    case kReadStatus: irq_ = false; return output_.empty() ? 0x7F : 0xFF;
    default: return 0xFF;
  }
}

void SbDsp::write(uint8_t pins, uint8_t value, Cycles now) {
  advance(now);
  switch (pins & 0x0F) {
    case kReset: write_reset(value, now); break;
    case kWrite:
      if (!in_reset_ && !reset_pending_ && !transfer_.high_speed) take(value);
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
    transfer_ = Transfer{};
    show_request();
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
    case 0x40: time_constant_ = args_[0]; break;
    case 0x48: block_size_ = length_of(args_); break;
    case 0x14:
    case 0x16:
    case 0x17:
    case 0x74:
    case 0x75:
    case 0x76:
    case 0x77: start(Direction::kOutput, length_of(args_), false); break;
    case 0x24: start(Direction::kInput, length_of(args_), false); break;
    case 0x80: start(Direction::kSilence, length_of(args_), false); break;
    case 0x1C:
    case 0x1F:
    case 0x7D:
    case 0x7F: start(Direction::kOutput, block_size_, true); break;
    case 0x2C: start(Direction::kInput, block_size_, true); break;
    case 0x90: start(Direction::kOutput, block_size_, true, true); break;
    case 0x91: start(Direction::kOutput, block_size_, false, true); break;
    case 0x98: start(Direction::kInput, block_size_, true, true); break;
    case 0x99: start(Direction::kInput, block_size_, false, true); break;
    case 0xDA:
      if (transfer_.auto_init) transfer_.last_block = true;
      break;
    case 0xD0: halt(); break;
    case 0xD4: go_on(); break;
    default: break;
  }
  while (output_.size() > kOutputLimit) output_.pop_front();
}

}  // namespace dosrt::sound
