// A sound card as DOSRT_SOUND names it: its chips, the ports each of them
// answers at (with the address pins a port sets), and the chip whose
// interrupt output is wired to the card's IRQ, and the one wired to its DMA
// channel.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "dosrt/sound/chip.h"
#include "dosrt/sound/setting.h"

namespace dosrt::sound {

struct PortUse {
  uint16_t port;
  size_t chip;  // index into Card::chips
  uint8_t pins;
};

struct Card {
  BoardSetting board;
  std::vector<std::unique_ptr<Chip>> chips;
  std::vector<PortUse> ports;
  int irq_chip = -1;  // index of the chip that drives board.irq, or -1
  int dma_chip = -1;  // index of the chip on board.dma, or -1
};

Card build_card(const BoardSetting& board);

}  // namespace dosrt::sound
