// The hardware around the CPU, one class per chip.
//
// A chip is a Device: it claims its ports on the Board (board.h) and answers
// byte reads and writes there; a word access reaches two byte ports, the low
// byte at the port and the high byte at the next, as on the PC's 8-bit bus.
// The chip keeps its registers and works out its state from the Board's time
// when it is read, so it needs no call while nothing looks at it.  A chip
// that must act at a moment of its own (a counter that runs out and raises
// an interrupt line) asks Board::wake_at() for that moment; wake() is then
// called at an instruction boundary with the Board's time at that moment.
//
// The interrupt controller is the one device the others signal: each line
// is raised and lowered with Board::set_line(), and the machine asks the
// controller whether it requests an interrupt and acknowledges it.
#pragma once
#include <cstdint>

#include "dosrt/devices/clock.h"

namespace dosrt::devices {

class Device {
 public:
  virtual ~Device() = default;
  // The chip's name, for the trace.
  virtual const char* name() const = 0;
  virtual uint8_t read(uint16_t port) = 0;
  virtual void write(uint16_t port, uint8_t value) = 0;
  // The time asked for with Board::wake_at() has come.
  virtual void wake(Time) {}
};

class InterruptController : public Device {
 public:
  // Interrupt line irq (0-15) is now high or low.
  virtual void set_line(int irq, bool high) = 0;
  // The controller asks the processor for an interrupt.
  virtual bool requesting() const = 0;
  // The processor takes it: the vector to run.
  virtual uint8_t acknowledge() = 0;
  // Some line can still reach the processor (not every line masked).
  virtual bool any_unmasked() const = 0;
};

}  // namespace dosrt::devices
