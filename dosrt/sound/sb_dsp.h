// The digital sound processor of a Sound Blaster 2.0 (DSP version 2.01),
// as seen at its ports, offsets from the board's base (2x0h):
//
//   6  reset (write): 1 holds the DSP in reset; 0 lets it go, and after
//      kResetCycles it puts AAh in its output
//   A  read data: the next byte of the output, or the last one again
//   C  write command or data; read: bit 7 clear when it takes a byte (7Fh),
//      set (FFh) while the DSP is held in reset or still starting
//   E  read-buffer status: bit 7 set while output waits (FFh, else 7Fh);
//      reading it acknowledges the DSP's interrupt
//
// Commands with answers: E1h (version: 02h, 01h), E0h x (identification:
// the complement of x), E4h x / E8h (test register written, read back),
// D8h (speaker status: FFh on, 00h off), 20h (direct input: 80h, silence).
// F2h raises the board's interrupt.  Output commands take their argument
// bytes and play nothing; there is no DMA.  Time runs in microseconds.
#pragma once
#include <cstdint>
#include <deque>

#include "dosrt/sound/chip.h"

namespace dosrt::sound {

class SbDsp final : public Chip {
 public:
  static constexpr uint32_t kMasterHz = 1'000'000;
  // The time a reset takes until AAh is there, in microseconds: the time
  // programs are told to allow for it.
  static constexpr Cycles kResetCycles = 100;

  const char* name() const override { return "SB DSP"; }
  uint32_t master_hz() const override { return kMasterHz; }
  uint8_t read(uint8_t pins, Cycles now) override;
  void write(uint8_t pins, uint8_t value, Cycles now) override;
  void advance(Cycles now) override;
  bool irq_line() const override { return irq_; }
  Cycles next_event() const override { return kNever; }

 private:
  void write_reset(uint8_t value, Cycles now);
  void take(uint8_t byte);
  void run_command();
  void answer(uint8_t byte) { output_.push_back(byte); }

  bool in_reset_ = false;
  Cycles ready_at_ = 0;  // when the reset's AAh appears
  bool reset_pending_ = false;
  std::deque<uint8_t> output_;
  uint8_t last_read_ = 0xFF;
  uint8_t command_ = 0;
  unsigned wanted_ = 0;  // argument bytes the command still waits for
  uint8_t args_[2] = {};
  unsigned got_ = 0;
  uint8_t test_ = 0;
  bool speaker_ = false;
  bool irq_ = false;
};

}  // namespace dosrt::sound
