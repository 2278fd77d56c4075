// The YM2608 (OPNA): six FM channels, the SSG, the rhythm section and the
// ADPCM channel, behind four ports.  A1 = 0 is the first register bank as on
// the OPN (SSG, timers, FM channels 1-3, register FFh reading 01h, the ID that
// tells an OPNA from an OPN); A1 = 1 the second bank (FM channels 4-6, the
// ADPCM registers), whose address port reads as status 1.
//
// Status 1: bit 7 busy, bit 5 ADPCM busy, bit 4 zero, bit 3 BRDY, bit 2 end
// of sample, bits 1 and 0 the timer flags.  No ADPCM sample ever plays here,
// so the ADPCM part is idle and ready: BRDY is set, the others are clear.
// Register 29h: bit 7 enables FM channels 4-6, bits 0-4 let the flags
// (timer A, timer B, EOS, BRDY, zero) through to the interrupt output; after
// a reset they all do, so that code written for the OPN gets its timer
// interrupt.  The data port of the second bank reads 00h (no ADPCM memory).
#pragma once
#include <array>

#include "dosrt/sound/opn_core.h"

namespace dosrt::sound {

class Ym2608 final : public OpnChip {
 public:
  static constexpr uint32_t kMasterHz = 7'987'200;

  Ym2608() : OpnChip(24, 0x01) {}

  const char* name() const override { return "YM2608"; }
  uint32_t master_hz() const override { return kMasterHz; }
  uint8_t read(uint8_t pins, Cycles now) override;
  void write(uint8_t pins, uint8_t value, Cycles now) override;

 private:
  void write_bank0(uint8_t value, Cycles now);

  uint8_t address1_ = 0;
  std::array<uint8_t, 0x100> bank1_{};
};

}  // namespace dosrt::sound
