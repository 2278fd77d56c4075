// What the OPN (YM2203) and the OPNA (YM2608) share in their first register
// bank: the address latch, the SSG registers, timers A and B with their
// control register 27h, the prescaler, the busy flag, and register FFh, the
// chip's ID.
//
// Status (read with A0 = 0): bit 7 busy, bit 1 timer B's flag, bit 0 timer
// A's flag.  A data write keeps the chip busy for kBusyCycles master cycles.
// Timer A counts (1024 - NA) and timer B (256 - NB) steps; a step of A is
// 12 master cycles times the FM prescaler on the OPN and 24 on the OPNA
// (which runs at twice the clock), a step of B sixteen of A's.  Register 27h:
// bits 0/1 load (start) A/B, bits 2/3 enable their flags, bits 4/5 reset the
// flags.  A timer sets its flag at an overflow only while its enable bit is
// set, and the chip's interrupt output is active while a flag is set that the
// interrupt mask lets through.
#pragma once
#include <array>
#include <cstdint>

#include "dosrt/sound/chip.h"
#include "dosrt/sound/interval_timer.h"
#include "dosrt/sound/ssg.h"

namespace dosrt::sound {

class OpnCore {
 public:
  // The data-write busy time of the OPN family, in master cycles.
  static constexpr Cycles kBusyCycles = 83;
  static constexpr uint8_t kBusy = 0x80, kFlagB = 0x02, kFlagA = 0x01;

  // step_unit: master cycles of a timer A step per unit of FM prescale (12 on
  // the OPN, 24 on the OPNA); id: what register FFh reads.
  OpnCore(unsigned step_unit, uint8_t id);

  void select(uint8_t reg) { address_ = reg; }
  uint8_t selected() const { return address_; }
  // A data write to the selected register at now.
  void write(uint8_t value, Cycles now);
  // The selected register as the data port reads it: the SSG registers and
  // the ID; every other register reads 00h.
  uint8_t read() const;

  void advance(Cycles now);
  // Busy and the timer flags at now.
  uint8_t status(Cycles now) const;
  uint8_t flags() const { return flags_; }
  // Which flags drive the interrupt output (the OPNA's register 29h).
  void set_irq_mask(uint8_t mask) { irq_mask_ = mask & (kFlagA | kFlagB); }
  // The OPNA's flag mask: a timer flag it holds is not set and reads 0.
  void set_flag_mask(uint8_t mask) {
    flag_mask_ = mask & (kFlagA | kFlagB);
    flags_ &= uint8_t(~flag_mask_);
  }
  void reset_flags() { flags_ = 0; }
  bool irq_line() const { return (flags_ & irq_mask_) != 0; }
  Cycles next_event() const;

  // Keeps the chip busy from now, for a data write that goes elsewhere.
  void start_busy(Cycles now) { busy_until_ = now + kBusyCycles; }

 private:
  void write_timer_control(uint8_t value, Cycles now);
  void update_periods();

  unsigned step_unit_;
  uint8_t id_;
  uint8_t address_ = 0;
  Ssg ssg_;
  std::array<uint8_t, 0x100> regs_{};
  unsigned prescale_ = 6;
  IntervalTimer timer_a_, timer_b_;
  uint8_t control_ = 0;
  uint8_t flags_ = 0;
  uint8_t irq_mask_ = kFlagA | kFlagB;
  uint8_t flag_mask_ = 0;
  Cycles busy_until_ = 0;
};

// What the chips of the family answer from their core alike.
class OpnChip : public Chip {
 public:
  void advance(Cycles now) override { core_.advance(now); }
  bool irq_line() const override { return core_.irq_line(); }
  Cycles next_event() const override { return core_.next_event(); }

 protected:
  OpnChip(unsigned step_unit, uint8_t id) : core_(step_unit, id) {}
  OpnCore core_;
};

}  // namespace dosrt::sound
