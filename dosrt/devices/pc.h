// The machine's board and the chips it carries, built on first use.
#pragma once
#include "dosrt/devices/board.h"
#include "dosrt/devices/dma_controller.h"
#include "dosrt/devices/interrupt_controller.h"
#include "dosrt/devices/interval_timer.h"
#include "dosrt/devices/real_time_clock.h"
#include "dosrt/devices/system_port.h"

namespace dosrt::devices {

struct Pc {
  Board& board;
  InterruptControllers& controllers;
  IntervalTimer& timer;
  SystemPort& system_port;
  RealTimeClock& clock;
  DmaControllers& dma;

  // Every chip as the BIOS leaves it after its power-on test.
  void power_on() const;
};

Pc& pc();

}  // namespace dosrt::devices
