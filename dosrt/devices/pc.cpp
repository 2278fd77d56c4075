#include "dosrt/devices/pc.h"

#include <memory>

#include "dosrt/devices/sound_card.h"

namespace dosrt::devices {

namespace {

Pc build() {
  auto* board = new Board(configured_rate());
  auto& controllers = board->add(std::make_unique<InterruptControllers>(*board));
  auto& timer = board->add(std::make_unique<IntervalTimer>(*board));
  auto& system_port = board->add(std::make_unique<SystemPort>(*board, timer));
  auto& clock = board->add(std::make_unique<RealTimeClock>(*board));
  auto& dma = board->add(std::make_unique<DmaControllers>(*board));
  install_sound_cards(*board, dma);
  return {*board, controllers, timer, system_port, clock, dma};
}

}  // namespace

void Pc::power_on() const {
  controllers.power_on();
  timer.power_on();
  system_port.write(SystemPort::kPort, 0);
  clock.power_on();
  dma.power_on();
}

Pc& pc() {
  static Pc machine = build();
  return machine;
}

Board& board() { return pc().board; }

}  // namespace dosrt::devices
