#include "dosrt/devices/system_port.h"

namespace dosrt::devices {

SystemPort::SystemPort(Board& board, IntervalTimer& timer) : timer_(timer) { board.claim(*this, kPort, kPort); }

uint8_t SystemPort::read(uint16_t) {
  return uint8_t(bits_ | (timer_.periods(1) & 1) << 4 | timer_.output(2) << 5);
}

void SystemPort::write(uint16_t, uint8_t value) {
  bits_ = value & 0x0F;
  timer_.set_gate(2, value & 0x01);
}

}  // namespace dosrt::devices
