// The YM3812 (OPL2): nine FM channels behind two ports.  A0 = 0 is the
// address (write) and the status (read), A0 = 1 the data (write only: the
// chip drives nothing on a data read, which gives FFh).
//
// Status: bit 7 IRQ (either flag set), bit 6 timer 1's flag, bit 5 timer 2's,
// bits 2 and 1 always set (they read 0 on the later OPL3, which is how code
// tells the two apart).  Timer 1 counts (256 - T1) steps of 288 master
// cycles (80 us at 3.58 MHz), timer 2 (256 - T2) steps of 1152 (320 us).
// Register 04h: bit 7 resets both flags (the other bits are then ignored),
// bits 6/5 mask timer 1/2 (a masked timer sets no flag), bits 0/1 start
// timer 1/2.
#pragma once
#include <array>

#include "dosrt/sound/chip.h"
#include "dosrt/sound/interval_timer.h"

namespace dosrt::sound {

class Ym3812 final : public Chip {
 public:
  static constexpr uint32_t kMasterHz = 3'579'545;
  static constexpr uint8_t kIrq = 0x80, kFlag1 = 0x40, kFlag2 = 0x20, kAlwaysSet = 0x06;

  Ym3812();

  const char* name() const override { return "YM3812"; }
  uint32_t master_hz() const override { return kMasterHz; }
  uint8_t read(uint8_t pins, Cycles now) override;
  void write(uint8_t pins, uint8_t value, Cycles now) override;
  void advance(Cycles now) override;
  bool irq_line() const override { return flags_ != 0; }
  Cycles next_event() const override;

 private:
  void write_data(uint8_t value, Cycles now);
  void write_timer_control(uint8_t value, Cycles now);

  uint8_t address_ = 0;
  std::array<uint8_t, 0x100> regs_{};
  IntervalTimer timer1_, timer2_;
  uint8_t masks_ = 0;
  uint8_t flags_ = 0;
};

}  // namespace dosrt::sound
