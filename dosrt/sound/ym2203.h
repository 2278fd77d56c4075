// The YM2203 (OPN): three FM channels and the three SSG channels, behind two
// ports: A0 = 0 is the address (write) and the status (read), A0 = 1 the data,
// readable for the SSG registers.  Register FFh reads 00h: the OPN has no ID.
#pragma once
#include "dosrt/sound/opn_core.h"

namespace dosrt::sound {

class Ym2203 final : public OpnChip {
 public:
  static constexpr uint32_t kMasterHz = 3'993'600;

  Ym2203() : OpnChip(12, 0x00) {}

  const char* name() const override { return "YM2203"; }
  uint32_t master_hz() const override { return kMasterHz; }
  uint8_t read(uint8_t pins, Cycles now) override;
  void write(uint8_t pins, uint8_t value, Cycles now) override;
};

}  // namespace dosrt::sound
