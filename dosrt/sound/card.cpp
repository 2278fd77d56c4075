#include "dosrt/sound/card.h"

#include "dosrt/sound/sb_dsp.h"
#include "dosrt/sound/ym2203.h"
#include "dosrt/sound/ym2608.h"
#include "dosrt/sound/ym3812.h"

namespace dosrt::sound {

namespace {

constexpr uint16_t kAdlibPort = 0x388;

size_t add(Card& card, std::unique_ptr<Chip> chip) {
  card.chips.push_back(std::move(chip));
  return card.chips.size() - 1;
}

void bind(Card& card, uint16_t port, size_t chip, uint8_t pins) { card.ports.push_back({port, chip, pins}); }

}  // namespace

// The cards of the OPN family put the chip's A0 and A1 on the port's bits 1
// and 2, the odd ports between them belonging to other devices; the OPL2
// cards put A0 on bit 0.
Card build_card(const BoardSetting& board) {
  Card card{board, {}, {}, -1, -1};
  const uint16_t p = board.port;
  switch (board.kind) {
    case BoardKind::kOpn: {
      const size_t opn = add(card, std::make_unique<Ym2203>());
      for (uint8_t pins = 0; pins < 2; ++pins) bind(card, uint16_t(p + 2 * pins), opn, pins);
      card.irq_chip = int(opn);
      break;
    }
    case BoardKind::kOpna: {
      const size_t opna = add(card, std::make_unique<Ym2608>());
      for (uint8_t pins = 0; pins < 4; ++pins) bind(card, uint16_t(p + 2 * pins), opna, pins);
      card.irq_chip = int(opna);
      break;
    }
    case BoardKind::kOpl2: {
      const size_t opl2 = add(card, std::make_unique<Ym3812>());
      bind(card, p, opl2, 0);
      bind(card, uint16_t(p + 1), opl2, 1);
      break;
    }
    case BoardKind::kSb: {
      // The DSP decodes the low four bits of the port itself.
      const size_t dsp = add(card, std::make_unique<SbDsp>());
      for (uint8_t offset : {0x06, 0x0A, 0x0C, 0x0E}) bind(card, uint16_t(p + offset), dsp, offset);
      card.irq_chip = card.dma_chip = int(dsp);
      const size_t opl2 = add(card, std::make_unique<Ym3812>());
      for (uint16_t base : {uint16_t(p + 8), kAdlibPort}) {
        bind(card, base, opl2, 0);
        bind(card, uint16_t(base + 1), opl2, 1);
      }
      break;
    }
  }
  if (board.irq < 0) card.irq_chip = -1;
  if (board.dma < 0) card.dma_chip = -1;
  return card;
}

}  // namespace dosrt::sound
