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
// F2h raises the board's interrupt.  Time runs in microseconds.
//
// Transfers go through the card's DMA channel (connect_dma) as time passes,
// one byte every 256 - TC microseconds (40h TC), the first at once:
//
//   14h L  8-bit output of a block of L+1 bytes (single-cycle); 16h, 17h,
//          74h-77h, the ADPCM outputs, take their bytes at the same pace
//   24h L  8-bit input of L+1 bytes: silence (80h) into memory
//   48h L  the block size of the auto-initialised transfers, L+1 bytes
//   1Ch, 1Fh, 7Dh, 7Fh output, 2Ch input, auto-initialised: block after
//          block until DAh (this block is the last) or a reset
//   91h, 90h, 99h, 98h the high-speed forms of 14h, 1Ch, 24h, 2Ch with the
//          48h block size: the DSP takes no byte until the transfer ends (a
//          single block) or a reset ends it
//   D0h    halts the transfer, D4h lets it go on where it stopped
//   80h L  L+1 sample periods of silence, timed the same, with no DMA
//
// At the end of each block the DSP raises its interrupt.  A channel that
// moves fewer bytes than are due (masked, or at its terminal count before
// the block ends) stalls the transfer with the DSP's request up, and no
// interrupt comes; once the channel moves a byte again the transfer goes
// on from that moment.  Nothing is played.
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
  Cycles next_event() const override;
  void connect_dma(DmaLink& link) override { link_ = &link; }

 private:
  // Memory to DSP, DSP to memory, or no transfer at all (80h's silence).
  enum class Direction { kNone, kOutput, kInput, kSilence };
  struct Transfer {
    Direction direction = Direction::kNone;
    bool auto_init = false, high_speed = false;
    bool last_block = false;  // DAh: stop after this block
    bool halted = false, stalled = false;
    uint32_t left = 0;      // bytes of the block still to move
    Cycles next = 0;        // when the next one moves; with none left, when the block ends
    Cycles halted_for = 0;  // D0h: the time that was left to the next byte
  };

  Cycles period() const { return Cycles(256 - time_constant_); }
  void start(Direction direction, uint32_t length, bool auto_init, bool high_speed = false);
  void run_transfer(Cycles now);
  uint32_t move(uint32_t n);
  void end_block();
  void halt();
  void go_on();
  void show_request();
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
  Cycles now_ = 0;  // the time of the access in hand
  uint8_t time_constant_ = 0;
  uint32_t block_size_ = 0x800;
  Transfer transfer_;
  DmaLink* link_ = nullptr;
};

}  // namespace dosrt::sound
