// A sound chip's register interface at its I/O ports.
//
// A chip counts time in cycles of its own master clock from the start of the
// run; the board turns the machine's time into them.  Every access comes with
// the time it happens at, so busy flags and timers need no ticking in between:
// a chip works out what its timers did up to that time when it is asked.  A
// chip whose timers raise its interrupt line says when that will next happen
// (next_event), so that the machine can wake it then.
#pragma once
#include <cstdint>

#include "dosrt/sound/dma_link.h"

namespace dosrt::sound {

using Cycles = uint64_t;
inline constexpr Cycles kNever = UINT64_MAX;

class Chip {
 public:
  virtual ~Chip() = default;

  // The part number the trace shows for the chip's ports.
  virtual const char* name() const = 0;
  // The master clock the board feeds the chip, in Hz.
  virtual uint32_t master_hz() const = 0;

  // A read or write with the chip's address pins (A1 A0) set to pins.
  virtual uint8_t read(uint8_t pins, Cycles now) = 0;
  virtual void write(uint8_t pins, uint8_t value, Cycles now) = 0;

  // Brings the timers up to now; then irq_line() tells the state of the
  // chip's interrupt output at that time.
  virtual void advance(Cycles now) = 0;
  virtual bool irq_line() const = 0;
  // The first time after the last access at which the interrupt output may
  // change by itself, or kNever.
  virtual Cycles next_event() const = 0;

  // The card's DMA channel, for a chip that moves data through one; the
  // link outlives the chip's use of it.
  virtual void connect_dma(DmaLink&) {}
};

}  // namespace dosrt::sound
