// Sound drivers that probe their chip, end to end: each card DOSRT_SOUND
// names is found by the driver written for it and registered with its
// channels, and refused where the card is missing; the Sound Blaster's DSP
// plays a block through the DMA controller and interrupts at its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

using e2e::sj;

const std::string kNoHardware = sj("音源が搭載されていません。\n") + "\n";

struct Driver {
  const char* file;
  const char* id;
  const char* title;
};

const Driver kOpn = {"opnprobe", "OPNPROBE", "OPN family probe\r\n"};
const Driver kOpn288 = {"opn288", "OPN288", "OPN family probe\r\n"};
const Driver kOpl = {"oplprobe", "OPL2PROBE", "OPL2 probe\r\n"};
const Driver kSb = {"sbprobe", "SBPROBE", "Sound Blaster probe\r\n"};

class SoundDrivers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(s.run("dosrt", {"kernel"}).status, 0);
    for (const char* name : {"opnprobe", "opn288", "opnirq", "opnadpcm", "opnaeos", "oplprobe", "sbprobe", "sbirq",
                             "sbdma", "sbdmamsk", "sbdmahlf"})
      s.write(std::string(name) + ".qdr", e2e::read_file(e2e::fixture(std::string(name) + ".qdr")));
  }

  // drvload -w of one driver with DOSRT_SOUND set to setting (null: unset).
  e2e::Result load(const char* setting, const std::string& file) const {
    e2e::Options options;
    if (setting)
      options.env["DOSRT_SOUND"] = setting;
    else
      options.unset.push_back("DOSRT_SOUND");
    return s.run("drvload", {"-w", file}, options);
  }

  // What a driver that found its chip prints, up to its report, which must
  // follow and name it.
  static void expect_registered(const e2e::Result& r, const Driver& d, const std::string& found, int channels) {
    const std::string head = "loading...\r" + std::string(d.title) + found +
                             sj("音源が " + std::to_string(channels) + "チャンネル使用可能です。\n");
    EXPECT_EQ(r.out.substr(0, head.size()), head) << r.out;
    EXPECT_NE(r.out.find(sj("常駐しました。 \n   Enabled : [") + d.id + "]", head.size()), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0) << r.err;
  }

  e2e::Scratch s;
};

TEST_F(SoundDrivers, EachCardIsFoundByItsDriverAndRegisteredWithItsChannels) {
  const struct {
    const char* setting;
    const Driver& driver;
    const char* found;
    int channels;
  } cases[] = {
      {nullptr, kOpn, "  YM2608 (OPNA)\r\n", 16},
      {"", kOpn, "  YM2608 (OPNA)\r\n", 16},
      {"opn", kOpn, "  YM2203 (OPN)\r\n", 6},
      {"opna@288", kOpn288, "  YM2608 (OPNA)\r\n", 16},
      {"opn@288h+opl2", kOpn288, "  YM2203 (OPN)\r\n", 6},
      {"opl2", kOpl, "  YM3812 (OPL2)\r\n", 9},
      {"sb", kSb, "  DSP 2.01\r\n", 1},
      {"sb", kOpl, "  YM3812 (OPL2)\r\n", 9},  // the card's OPL2 answers at 388h too
      {"opna+sb@240", kOpn, "  YM2608 (OPNA)\r\n", 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting ? c.setting : "(unset)") + " " + c.driver.file);
    expect_registered(load(c.setting, c.driver.file), c.driver, c.found, c.channels);
  }
}

TEST_F(SoundDrivers, WithoutItsCardADriverIsRefusedAsHavingNoSoundHardware) {
  const struct {
    const char* setting;
    const Driver& driver;
    const char* says;
  } cases[] = {
      {"none", kOpn, "  no status port\r\n"},
      {"none", kOpl, "  no OPL timer answers\r\n"},
      {"none", kSb, "  no DSP answers its reset\r\n"},
      {nullptr, kOpn288, "  no status port\r\n"},
      {"opna@288", kOpn, "  no status port\r\n"},
      {"opna", kOpl, "  no OPL timer answers\r\n"},
      {"sb@240", kSb, "  no DSP answers its reset\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting ? c.setting : "(unset)") + " " + c.driver.file);
    const e2e::Result r = load(c.setting, c.driver.file);
    EXPECT_EQ(r.out, "loading...\r" + std::string(c.driver.title) + c.says + kNoHardware);
    EXPECT_EQ(r.status, 1);
  }
  EXPECT_EQ(s.run("drvstat", {}).out.find("PROBE"), std::string::npos) << "nothing was registered";
}

TEST_F(SoundDrivers, ABadSettingStopsTheRunAndKeepsTheMachine) {
  for (const char* setting : {"gus", "opna@18x", "opl2:5", "sb+opl2", "opna:16", "sb.4", "opna.1"}) {
    SCOPED_TRACE(setting);
    const e2e::Result r = load(setting, kOpn.file);
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.err.find(std::string("DOSRT_SOUND=") + setting + ": "), std::string::npos) << r.err;
  }
  expect_registered(load(nullptr, kOpn.file), kOpn, "  YM2608 (OPNA)\r\n", 16);
  EXPECT_EQ(s.run("drvstat", {}).out.find("OPNPROBE"), s.run("drvstat", {}).out.rfind("OPNPROBE"))
      << "only the last run registered the driver";
}

TEST_F(SoundDrivers, TimerAndDspInterruptsReachTheirDriversThroughTheControllers) {
  const Driver opn_irq = {"opnirq", "OPNIRQ", "OPN family probe\r\n"};
  const Driver sb_irq = {"sbirq", "SBIRQ", "Sound Blaster probe\r\n"};
  expect_registered(load(nullptr, opn_irq.file), opn_irq, "  YM2608 (OPNA)\r\n  timer interrupt 3 times\r\n", 16);
  expect_registered(load("opn", opn_irq.file), opn_irq, "  YM2203 (OPN)\r\n  timer interrupt 3 times\r\n", 6);
  expect_registered(load("sb", sb_irq.file), sb_irq, "  DSP 2.01\r\n  DSP interrupt taken\r\n", 1);
  // The card's interrupt on another line than the one the driver hooks.
  const struct {
    const char* setting;
    const Driver& driver;
    const char* says;
  } missed[] = {
      {"opna:10", opn_irq, "  YM2608 (OPNA)\r\n  no timer interrupt\r\n"},
      {"sb:5", sb_irq, "  DSP 2.01\r\n  no DSP interrupt\r\n"},
  };
  for (const auto& c : missed) {
    SCOPED_TRACE(c.setting);
    const e2e::Result r = load(c.setting, c.driver.file);
    EXPECT_EQ(r.out, "loading...\r" + std::string(c.driver.title) + c.says + kNoHardware);
    EXPECT_EQ(r.status, 1);
  }
}

TEST_F(SoundDrivers, TheDspPlaysABlockThroughItsDmaChannelAndInterruptsAtItsEnd) {
  const Driver sb_dma = {"sbdma", "SBDMA", "Sound Blaster probe\r\n"};
  const Driver sb_masked = {"sbdmamsk", "SBDMAMSK", "Sound Blaster probe\r\n"};
  const Driver sb_short = {"sbdmahlf", "SBDMAHLF", "Sound Blaster probe\r\n"};
  expect_registered(load("sb", sb_dma.file), sb_dma,
                    "  DSP 2.01\r\n  DMA 1: status 02h, then 00h; count FFFFh\r\n  DSP interrupt taken\r\n", 1);
  // The DSP stalls where its channel moves nothing or runs out before the
  // block's end, and where the channel plays the block, an interrupt on
  // another line is missed.
  const struct {
    const char* setting;
    const Driver& driver;
    const char* says;
  } missed[] = {
      {"sb", sb_masked, "  DMA 1: status 20h, then 20h; count 000Fh\r\n"},
      {"sb", sb_short, "  DMA 1: status 22h, then 20h; count FFFFh\r\n"},
      {"sb@220:7.3", sb_dma, "  DMA 1: status 80h, then 80h; count 000Fh\r\n"},
      {"sb:5", sb_dma, "  DMA 1: status 02h, then 00h; count FFFFh\r\n"},
  };
  for (const auto& c : missed) {
    SCOPED_TRACE(std::string(c.setting) + " " + c.driver.file);
    const e2e::Result r = load(c.setting, c.driver.file);
    EXPECT_EQ(r.out, "loading...\r" + std::string(c.driver.title) + "  DSP 2.01\r\n" + c.says +
                         "  no DSP interrupt\r\n" + kNoHardware);
    EXPECT_EQ(r.status, 1);
  }
}

TEST_F(SoundDrivers, OpnaInitCodeFindsTheAdpcmUnitItsMemoryAndItsInterrupt) {
  const Driver adpcm = {"opnadpcm", "OPNADPCM", "OPN family probe\r\n"};
  const Driver eos = {"opnaeos", "OPNAEOS", "OPN family probe\r\n"};
  const std::string unit = "  YM2608 (OPNA)\r\n  ADPCM status after a block: 0Ch\r\n  ADPCM memory 256 KiB\r\n";
  const struct {
    const char* setting;
    const Driver& driver;
    std::string found;
    int channels;
  } cases[] = {
      {nullptr, adpcm, unit, 16},
      {"opn", adpcm, "  YM2203 (OPN)\r\n  no ADPCM unit\r\n", 6},
      // The end of a sample played from the memory and the timers share
      // the chip's interrupt output.
      {nullptr, eos, unit + "  EOS interrupt taken\r\n  timer interrupt 3 times\r\n", 16},
      {"opn", eos, "  YM2203 (OPN)\r\n  no ADPCM unit\r\n  timer interrupt 3 times\r\n", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting ? c.setting : "(unset)") + " " + c.driver.file);
    expect_registered(load(c.setting, c.driver.file), c.driver, c.found, c.channels);
  }
  const e2e::Result r = load("opna:10", eos.file);
  EXPECT_EQ(r.out, "loading...\r" + std::string(eos.title) + unit + "  no EOS interrupt\r\n  no timer interrupt\r\n" +
                       kNoHardware);
  EXPECT_EQ(r.status, 1);
}

TEST_F(SoundDrivers, TheTraceNamesTheChipThatAnswered) {
  e2e::Options options;
  options.env["DOSRT_TRACE"] = "1";
  options.env["DOSRT_SOUND"] = "opna+sb";
  const e2e::Result r = s.run("drvload", {"opnprobe", ",", "sbprobe"}, options);
  for (const char* line : {"in port 0188h -> 80h (YM2608)", "out port 018Ah <- 55h (YM2608)",
                           "out port 0226h <- 01h (SB DSP)", "in port 022Ah -> AAh (SB DSP)"})
    EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
  options.env["DOSRT_SOUND"] = "sb";
  const std::string dma = s.run("drvload", {"-w", "sbdma"}, options).err;
  for (const char* line : {"out port 000Bh <- 49h (8237A DMA controller)", "out port 0083h <- ",
                           "in port 0008h -> 02h (8237A DMA controller)"})
    EXPECT_NE(dma.find(line), std::string::npos) << line << "\n" << dma;
  options.env["DOSRT_SOUND"] = "none";
  EXPECT_NE(s.run("drvload", {"-w", "opnprobe"}, options).err.find("in port 0188h -> FFh (no device)"),
            std::string::npos);
}

}  // namespace
