// The sound cards of DOSRT_SOUND, on the machine's board: each chip of a card
// is a device at the card's ports, its time taken from the board's clock at
// the chip's own master clock, its interrupt output on the card's IRQ line,
// and a chip that moves data by DMA on the card's channel of dma.
#pragma once

#include "dosrt/devices/board.h"
#include "dosrt/devices/dma_controller.h"

namespace dosrt::devices {

// Puts the cards DOSRT_SOUND names on board (unset or empty: the default
// card); a value it cannot take ends the run through fatal(), naming what is
// wrong.
void install_sound_cards(Board& board, DmaControllers& dma);

}  // namespace dosrt::devices
