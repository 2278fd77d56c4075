// The board of the machine and the chips it carries.
#include "dosrt/devices/board.h"
#include "dosrt/devices/sound_card.h"

namespace dosrt::devices {

namespace {

void install_chips(Board& board) { install_sound_cards(board); }

}  // namespace

Board& board() {
  static Board* const pc = [] {
    auto* b = new Board(configured_rate());
    install_chips(*b);
    return b;
  }();
  return *pc;
}

}  // namespace dosrt::devices
