#include "dosrt/sound/adpcm.h"

#include <algorithm>

namespace dosrt::sound {

namespace {

// Registers.
constexpr uint8_t kControl1 = 0x00, kControl2 = 0x01, kStartLow = 0x02, kStopLow = 0x04, kData = 0x08, kDeltaLow = 0x09,
                  kDeltaHigh = 0x0A, kLimitLow = 0x0C;
// Control 1.
constexpr uint8_t kStart = 0x80, kRec = 0x40, kMemData = 0x20, kRepeat = 0x10, kReset = 0x01;
constexpr uint8_t kMode = kStart | kRec | kMemData;
constexpr uint8_t kMemoryRead = kMemData, kMemoryWrite = kRec | kMemData, kCpuPlayback = kStart;
// Control 2.
constexpr uint8_t kDram8Bit = 0x02, kRom = 0x01;

// Delta-N counts the samples played each kSampleCycles in 65536ths.
constexpr uint64_t kRateOne = 65536;

}  // namespace

AdpcmUnit::AdpcmUnit() { regs_[kLimitLow] = regs_[kLimitLow + 1] = 0xFF; }

void AdpcmUnit::write(uint8_t reg, uint8_t value, Cycles now) {
  advance(now);
  reg &= 0x0F;
  switch (reg) {
    case kControl1: write_control(value, now); break;
    case kDeltaLow:
    case kDeltaHigh: change_rate(reg, value, now); break;
    case kData:
      regs_[kData] = value;
      if ((control() & kMode) == kMemoryWrite) {
        transfer(true, value);
      } else if ((control() & kMode) == kCpuPlayback && playing_) {
        ready_ = false;  // the unit has the byte until its next two samples
        schedule(now);
      }
      break;
    default: regs_[reg] = value; break;
  }
}

uint8_t AdpcmUnit::read(uint8_t reg, Cycles now) {
  advance(now);
  if ((reg & 0x0F) == kData && (control() & kMode) == kMemoryRead) return transfer(false, 0);
  return 0x00;
}

void AdpcmUnit::advance(Cycles now) {
  if (eos_at_ <= now) {
    set_flag(kEos);
    playing_ = false;
    eos_at_ = kNever;
  }
  if (brdy_at_ <= now) {
    ready_ = true;
    brdy_at_ = kNever;
  }
}

void AdpcmUnit::set_flag_mask(uint8_t mask) {
  mask_ = mask & (kEos | kBrdy | kZero);
  flags_ &= uint8_t(~mask_);
}

Cycles AdpcmUnit::next_event(uint8_t which) const {
  which &= uint8_t(~mask_);
  Cycles next = kNever;
  if ((which & kEos) && !(flags_ & kEos)) next = eos_at_;
  if ((which & kBrdy) && !ready_) next = std::min(next, brdy_at_);
  return next;
}

// The address registers count 32-byte units with 8-bit access and on the
// ROM, 4-byte units with 1-bit access.
unsigned AdpcmUnit::unit_shift() const { return (regs_[kControl2] & (kDram8Bit | kRom)) ? 5 : 2; }

uint32_t AdpcmUnit::unit_address(uint8_t low_reg) const {
  return uint32_t(regs_[low_reg + 1] << 8 | regs_[low_reg]) << unit_shift();
}

uint32_t AdpcmUnit::last_byte(uint8_t low_reg) const {
  return ((uint32_t(regs_[low_reg + 1] << 8 | regs_[low_reg]) + 1) << unit_shift()) - 1;
}

uint32_t AdpcmUnit::next_address(uint32_t address) const {
  return address == last_byte(kLimitLow) ? 0 : (address + 1) & counter_mask();
}

// The bytes the counter goes through from from up to the last byte of the
// stop unit, that one included; 0 when the limit turns it back to 0 first
// each time, so that it never gets there.
uint64_t AdpcmUnit::bytes_to_stop(uint32_t from) const {
  const uint32_t stop = last_byte(kStopLow), limit = last_byte(kLimitLow);
  if (from <= stop) return (limit >= from && limit < stop) ? 0 : stop - from + 1;
  const uint32_t turn = limit >= from ? limit : counter_mask();
  if (turn != limit && limit < stop) return 0;
  return uint64_t(turn - from + 1) + stop + 1;
}

// The master cycles n samples take at delta-N (not 0), to the cycle in
// which the last one ends.
Cycles AdpcmUnit::nibbles_time(uint64_t nibbles) const {
  const unsigned __int128 cycles = (unsigned __int128)nibbles * kSampleCycles * kRateOne;
  return Cycles((cycles + delta_n() - 1) / delta_n());
}

Cycles AdpcmUnit::since_segment(Cycles now) const { return now > segment_at_ ? now - segment_at_ : 0; }

uint64_t AdpcmUnit::nibbles_in(Cycles elapsed) const {
  return uint64_t((unsigned __int128)elapsed * delta_n() / (kSampleCycles * kRateOne));
}

void AdpcmUnit::write_control(uint8_t value, Cycles now) {
  regs_[kControl1] = value;
  playing_ = false;
  eos_at_ = brdy_at_ = kNever;
  // The CPU's way into the memory starts at the start address with its
  // first transfer, so the address registers may still be written first.
  reload_ = (value & kMemData) != 0;
  dummy_reads_ = reload_ ? 2 : 0;
  ready_ = true;
  if ((value & kReset) || !(value & kStart)) return;
  playing_ = true;
  segment_at_ = now;
  nibbles_left_ = 0;
  if ((value & (kRec | kMemData | kRepeat)) == kMemData) {
    address_ = unit_address(kStartLow);
    reload_ = false;
    nibbles_left_ = 2 * bytes_to_stop(address_);
  }
  schedule(now);
}

// A new delta-N takes effect from now for the samples still to play.
void AdpcmUnit::change_rate(uint8_t reg, uint8_t value, Cycles now) {
  if (playing_ && nibbles_left_) nibbles_left_ -= nibbles_in(since_segment(now));
  regs_[reg] = value;
  segment_at_ = now;
  if (playing_) schedule(now);
}

void AdpcmUnit::schedule(Cycles now) {
  eos_at_ = brdy_at_ = kNever;
  if (delta_n() == 0) return;  // the unit stands still
  if (nibbles_left_) eos_at_ = segment_at_ + nibbles_time(nibbles_left_);
  if ((control() & kMode) == kCpuPlayback && !ready_) {
    const uint64_t pairs = nibbles_in(since_segment(now)) / 2 + 1;
    brdy_at_ = segment_at_ + nibbles_time(2 * pairs);
  }
}

uint8_t AdpcmUnit::transfer(bool write, uint8_t value) {
  if (reload_) {
    address_ = unit_address(kStartLow);
    reload_ = false;
  }
  if (!write && dummy_reads_ > 0) {
    --dummy_reads_;
    return 0x00;
  }
  dummy_reads_ = 0;
  uint8_t read = 0xFF;  // the ROM, which this board lacks
  if (!(regs_[kControl2] & kRom)) {
    const uint32_t cell = address_ & (kMemoryBytes - 1);  // the DRAM's address lines wrap
    if (write) {
      if (memory_.empty()) memory_.assign(kMemoryBytes, 0x00);
      memory_[cell] = value;
    } else {
      read = memory_.empty() ? 0x00 : memory_[cell];
    }
  }
  if (address_ == last_byte(kStopLow)) {
    set_flag(kEos);
    address_ = unit_address(kStartLow);
  } else {
    address_ = next_address(address_);
  }
  ready_ = true;
  return read;
}

}  // namespace dosrt::sound
