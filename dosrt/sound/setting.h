// The sound hardware a machine has: DOSRT_SOUND's value.
//
//   none                  no board: every port reads FFh
//   opn[@port][:irq]      a YM2203 board (the OPN), ports 188h and 18Ah, IRQ 12
//   opna[@port][:irq]     a YM2608 board (the OPNA), ports 188h, 18Ah, 18Ch, 18Eh, IRQ 12
//   opl2[@port]           a YM3812 board (the OPL2), ports 388h and 389h, no IRQ
//   sb[@port][:irq][.dma] a Sound Blaster 2.0 at 220h, IRQ 7, DMA channel 1: its DSP
//                         at 2x6h, 2xAh, 2xCh, 2xEh and its YM3812 at 2x8h/2x9h and
//                         388h/389h
//
// Boards combine with "+" (opna+opl2) as long as they share no port and no IRQ.
// A port is hexadecimal, with or without a trailing "h"; an IRQ is 3 to 15; a
// DMA channel is one of the byte channels, 0 to 3.
// Unset or empty, the machine has the default board: opna.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dosrt::sound {

enum class BoardKind { kOpn, kOpna, kOpl2, kSb };

struct BoardSetting {
  BoardKind kind;
  uint16_t port;  // the board's first port
  int irq;        // -1: the board raises no interrupt
  int dma = -1;   // the DMA channel; -1: the board has none
};

inline constexpr const char* kDefaultSound = "opna";

// The boards a value names, or nullopt with *error saying what is wrong.
std::optional<std::vector<BoardSetting>> parse_sound_setting(std::string_view value, std::string* error);

// The ports a board answers at, in ascending order.
std::vector<uint16_t> board_ports(const BoardSetting& board);

// The setting's word for a kind ("opna").
const char* board_word(BoardKind kind);

}  // namespace dosrt::sound
