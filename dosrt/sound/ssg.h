// The SSG part of the OPN family: sixteen registers (tone, noise, mixer,
// volumes, envelope and the two I/O ports) that read back what was written.
#pragma once
#include <array>
#include <cstdint>

namespace dosrt::sound {

class Ssg {
 public:
  static constexpr uint8_t kRegisters = 0x10;

  void write(uint8_t reg, uint8_t value) { regs_[reg & 0x0F] = value; }
  // A register as the data port gives it back.  The I/O ports A (0Eh) and B
  // (0Fh) read their pins while the mixer register (07h, bits 6 and 7) makes
  // them inputs; nothing drives those pins here, so they read FFh.
  uint8_t read(uint8_t reg) const {
    reg &= 0x0F;
    if (reg == 0x0E && !(regs_[0x07] & 0x40)) return 0xFF;
    if (reg == 0x0F && !(regs_[0x07] & 0x80)) return 0xFF;
    return regs_[reg];
  }

 private:
  std::array<uint8_t, kRegisters> regs_{};
};

}  // namespace dosrt::sound
