// The YM2608's ADPCM unit: registers 00h-0Fh of the second bank and the
// sample memory the board gives it (256 KiB of DRAM, empty at each run's
// start), with the unit's end-of-sample, buffer-ready and busy flags.
//
// Control 1 (00h): bit 7 START, 6 REC, 5 MEMDATA, 4 REPEAT, 3 SP-OFF, 0
// RESET.  MEMDATA without START is the CPU's way into the memory: with REC
// each write of 08h stores a byte, without it each read of 08h gives one, the
// first two reads after control 1 is written being dummies.  START with
// MEMDATA plays the memory from the start to the stop address at the rate
// delta-N sets (START alone plays the bytes the CPU writes to 08h, one each
// two samples); START with REC records from the A/D, which this board leaves
// unconnected, so recording only keeps the unit busy.
//
// Control 2 (01h): bit 1 picks 8-bit DRAM access, bit 0 the ROM (which this
// board lacks: it reads FFh and keeps nothing).  The start, stop and limit
// registers count 32-byte units with 8-bit access or on the ROM, 4-byte
// units with 1-bit access, so that 1-bit access spans exactly the board's
// 256 KiB; beyond that the DRAM's address lines wrap.  The address counter
// moves on by one byte at each transfer; after the last byte of the stop unit
// it sets EOS and starts again at the start address, and after the last byte
// of the limit unit it goes on at 0.
//
// BRDY tells that the unit can take or give a byte: in memory access it
// stays set (a transfer is done at once); in playback of the CPU's bytes a
// write of 08h clears it and it is set again when the unit takes the byte,
// at the next two-sample step.  EOS and ZERO are latched until a flag reset;
// a flag the chip's flag mask holds is not set and reads 0.  PCMBSY is set
// while the unit plays or records.  ZERO belongs to the A/D and is never
// set.  The unit decodes no sample: playback only runs its address counter,
// so that EOS comes when the sample would end.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "dosrt/sound/chip.h"

namespace dosrt::sound {

class AdpcmUnit {
 public:
  static constexpr uint8_t kEos = 0x04, kBrdy = 0x08, kZero = 0x10, kPcmBusy = 0x20;
  static constexpr uint32_t kMemoryBytes = 256 * 1024;
  // Master cycles of one sample at delta-N = 65536 (55.5 kHz at 7.9872 MHz).
  static constexpr Cycles kSampleCycles = 144;

  AdpcmUnit();

  void write(uint8_t reg, uint8_t value, Cycles now);
  // A read of the data port with register reg selected.
  uint8_t read(uint8_t reg, Cycles now);

  // Brings playback up to now.
  void advance(Cycles now);
  // EOS, BRDY and ZERO as the flag mask lets them show, and PCMBSY.
  uint8_t flags() const { return uint8_t(((flags_ | (ready_ ? kBrdy : 0)) & ~mask_) | (playing_ ? kPcmBusy : 0)); }
  // The flag reset: EOS and ZERO clear; BRDY goes on telling readiness.
  void reset_flags() { flags_ &= uint8_t(~(kEos | kZero)); }
  // The flags of mask (EOS, BRDY, ZERO) are held clear while it is set.
  void set_flag_mask(uint8_t mask);
  // The first time after now at which one of the flags in which will come
  // up by itself, or kNever.
  Cycles next_event(uint8_t which) const;

 private:
  uint8_t control() const { return regs_[0]; }
  unsigned unit_shift() const;
  uint32_t unit_address(uint8_t low_reg) const;
  uint32_t last_byte(uint8_t low_reg) const;
  uint32_t next_address(uint32_t address) const;
  uint64_t bytes_to_stop(uint32_t from) const;
  uint32_t counter_mask() const { return (0x10000u << unit_shift()) - 1; }
  uint16_t delta_n() const { return uint16_t(regs_[0x0A] << 8 | regs_[0x09]); }
  Cycles nibbles_time(uint64_t nibbles) const;
  uint64_t nibbles_in(Cycles elapsed) const;
  Cycles since_segment(Cycles now) const;

  void write_control(uint8_t value, Cycles now);
  void change_rate(uint8_t reg, uint8_t value, Cycles now);
  void schedule(Cycles now);
  void set_flag(uint8_t flag) { flags_ |= uint8_t(flag & ~mask_); }
  // One byte between the CPU and the memory at the address counter.
  uint8_t transfer(bool write, uint8_t value);

  std::array<uint8_t, 0x10> regs_{};
  std::vector<uint8_t> memory_;  // made on the first write
  uint32_t address_ = 0;
  bool reload_ = false;  // the next transfer starts at the start address
  unsigned dummy_reads_ = 0;
  uint8_t flags_ = 0;  // EOS and ZERO as latched
  bool ready_ = true;  // BRDY before the mask
  uint8_t mask_ = 0;
  bool playing_ = false;
  // Playback since segment_at_ at the present rate: the samples still to go
  // to the stop address (memory playback without REPEAT), when EOS comes and
  // when BRDY comes back in the CPU's playback (each kNever if not due).
  Cycles segment_at_ = 0;
  uint64_t nibbles_left_ = 0;
  Cycles eos_at_ = kNever;
  Cycles brdy_at_ = kNever;
};

}  // namespace dosrt::sound
