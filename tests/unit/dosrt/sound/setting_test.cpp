// DOSRT_SOUND's grammar, and the ports each board takes.
#include <gtest/gtest.h>

#include "dosrt/sound/card.h"
#include "dosrt/sound/setting.h"

namespace {

using dosrt::sound::BoardKind;
using dosrt::sound::BoardSetting;

std::string describe(const std::vector<BoardSetting>& boards) {
  std::string s;
  for (const BoardSetting& b : boards) {
    char one[40];
    std::snprintf(one, sizeof one, "%s%s@%X:%d", s.empty() ? "" : " ", dosrt::sound::board_word(b.kind), b.port, b.irq);
    s += one;
    if (b.dma >= 0) {
      s += '.';
      s += std::to_string(b.dma);
    }
  }
  return s;
}

TEST(SoundSetting, ValuesAndTheirBoards) {
  const struct {
    const char* value;
    const char* boards;
  } cases[] = {
      {"", "opna@188:12"},
      {"none", ""},
      {"NONE", ""},
      {"opn", "opn@188:12"},
      {"OPNA@288h:5", "opna@288:5"},
      {"opl2", "opl2@388:-1"},
      {"sb@240:10", "sb@240:10.1"},
      {"sb.3", "sb@220:7.3"},
      {"sb@220h.0", "sb@220:7.0"},
      {"SB@240:5.2", "sb@240:5.2"},
      {"opna+opl2", "opna@188:12 opl2@388:-1"},
      {"opn@88:5+opna@188", "opn@88:5 opna@188:12"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto boards = dosrt::sound::parse_sound_setting(c.value, &error);
    ASSERT_TRUE(boards) << c.value << ": " << error;
    EXPECT_EQ(describe(*boards), c.boards) << c.value;
  }
}

TEST(SoundSetting, BadValuesSayWhatIsWrong) {
  const struct {
    const char* value;
    const char* says;
  } cases[] = {
      {"gus", "unknown board 'gus'"},
      {"opna+", "unknown board ''"},
      {"none+opl2", "unknown board 'none'"},
      {"opna@", "'' is not a port"},
      {"opna@18x", "'18x' is not a port"},
      {"opna@123456", "'123456' is not a port"},
      {"opna@fffc", "run past FFFFh"},
      {"opna:2", "'2' is not an IRQ"},
      {"sb:16", "'16' is not an IRQ"},
      {"opn:", "'' is not an IRQ"},
      {"opl2:5", "opl2 has no interrupt line"},
      {"opna.1", "opna has no DMA channel"},
      {"sb.4", "'4' is not a DMA channel (give 0 to 3)"},
      {"sb:5.", "'' is not a DMA channel"},
      {"sb.1:5", "'1:5' is not a DMA channel"},
      {"sb+opl2", "port 0388h of opl2 is taken"},
      {"opna+opn@18c", "port 018Ch of opn is taken"},
      {"opn@88+opna", "IRQ 12 of opna is taken"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(dosrt::sound::parse_sound_setting(c.value, &error)) << c.value;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.value << ": " << error;
  }
}

TEST(SoundCard, EachPortReachesItsChipWithItsPins) {
  const struct {
    BoardSetting board;
    std::vector<std::pair<uint16_t, std::pair<std::string, int>>> ports;
    const char* irq_chip;
  } cases[] = {
      {{BoardKind::kOpna, 0x188, 12},
       {{0x188, {"YM2608", 0}}, {0x18A, {"YM2608", 1}}, {0x18C, {"YM2608", 2}}, {0x18E, {"YM2608", 3}}},
       "YM2608"},
      {{BoardKind::kOpl2, 0x388, -1}, {{0x388, {"YM3812", 0}}, {0x389, {"YM3812", 1}}}, nullptr},
      {{BoardKind::kSb, 0x220, 7},
       {{0x226, {"SB DSP", 6}},
        {0x22A, {"SB DSP", 10}},
        {0x22C, {"SB DSP", 12}},
        {0x22E, {"SB DSP", 14}},
        {0x228, {"YM3812", 0}},
        {0x229, {"YM3812", 1}},
        {0x388, {"YM3812", 0}},
        {0x389, {"YM3812", 1}}},
       "SB DSP"},
  };
  for (const auto& c : cases) {
    const dosrt::sound::Card card = dosrt::sound::build_card(c.board);
    ASSERT_EQ(card.ports.size(), c.ports.size());
    for (size_t i = 0; i < c.ports.size(); ++i) {
      EXPECT_EQ(card.ports[i].port, c.ports[i].first);
      EXPECT_EQ(card.chips[card.ports[i].chip]->name(), c.ports[i].second.first);
      EXPECT_EQ(card.ports[i].pins, c.ports[i].second.second);
    }
    std::vector<uint16_t> sorted;
    for (const auto& p : card.ports) sorted.push_back(p.port);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, dosrt::sound::board_ports(c.board)) << "the setting checks the ports the card takes";
    EXPECT_STREQ(card.irq_chip >= 0 ? card.chips[size_t(card.irq_chip)]->name() : nullptr, c.irq_chip);
  }
}

}  // namespace
