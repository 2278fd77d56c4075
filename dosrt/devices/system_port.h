// Port 61h of an AT: bit 0 is the gate of timer counter 2, bit 1 lets its
// output reach the speaker, bits 2 and 3 enable the parity and channel
// checks; they read back as written.  Bit 4 toggles with each memory
// refresh request (timer counter 1, every 15 microseconds as the BIOS sets
// it), bit 5 is counter 2's output, and bits 6 and 7 (parity and channel
// errors) read 0.
#pragma once
#include <cstdint>

#include "dosrt/devices/interval_timer.h"

namespace dosrt::devices {

class SystemPort : public Device {
 public:
  static constexpr uint16_t kPort = 0x61;
  SystemPort(Board& board, IntervalTimer& timer);

  const char* name() const override { return "system control port"; }
  uint8_t read(uint16_t port) override;
  void write(uint16_t port, uint8_t value) override;

  uint8_t kept() const { return bits_; }

 private:
  IntervalTimer& timer_;
  uint8_t bits_ = 0;
};

}  // namespace dosrt::devices
