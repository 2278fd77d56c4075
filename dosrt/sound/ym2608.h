// The YM2608 (OPNA): six FM channels, the SSG, the rhythm section and the
// ADPCM unit, behind four ports.  A1 = 0 is the first register bank as on
// the OPN (SSG, timers, FM channels 1-3, register FFh reading 01h, the ID that
// tells an OPNA from an OPN); A1 = 1 the second bank (FM channels 4-6, the
// ADPCM unit at 00h-0Fh, the flag control at 10h), whose address port reads
// as status 1 and whose data port reads the ADPCM unit's data register.
//
// Status 1: bit 7 busy, bit 5 ADPCM busy (PCMBSY), bit 4 ZERO, bit 3 BRDY,
// bit 2 end of sample (EOS), bits 1 and 0 the timer flags; status 0 shows
// busy and the timer flags.  Register 29h: bit 7 enables FM channels 4-6,
// bits 0-4 let the flags (timer A, timer B, EOS, BRDY, ZERO) through to the
// interrupt output; after a reset they all do, so that code written for the
// OPN gets its timer interrupt.  The flag control (second bank 10h): bits
// 0-4 mask the same flags, which are then not set and read 0 in either
// status; after a reset it masks EOS, BRDY and ZERO, so that the ADPCM unit
// raises no interrupt until code asks for it.  Bit 7 resets the flags (the
// mask bits written with it are ignored); BRDY comes back at once where the
// unit is ready.
#pragma once
#include <array>

#include "dosrt/sound/adpcm.h"
#include "dosrt/sound/opn_core.h"

namespace dosrt::sound {

class Ym2608 final : public OpnChip {
 public:
  static constexpr uint32_t kMasterHz = 7'987'200;

  Ym2608();

  const char* name() const override { return "YM2608"; }
  uint32_t master_hz() const override { return kMasterHz; }
  uint8_t read(uint8_t pins, Cycles now) override;
  void write(uint8_t pins, uint8_t value, Cycles now) override;
  void advance(Cycles now) override;
  bool irq_line() const override;
  Cycles next_event() const override;

 private:
  void write_bank0(uint8_t value, Cycles now);
  void write_bank1(uint8_t value, Cycles now);
  void set_masks(uint8_t irq_enable, uint8_t flag_mask);

  uint8_t address1_ = 0;
  std::array<uint8_t, 0x100> bank1_{};
  AdpcmUnit adpcm_;
  uint8_t irq_enable_ = 0;
  uint8_t flag_mask_ = 0;
};

}  // namespace dosrt::sound
