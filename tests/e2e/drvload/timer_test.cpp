// Timer drivers as they meet the machine's timer: a hooked interrupt 08h
// counts the ticks while the BIOS's handler goes on counting its own, HLT
// waits for the tick, a bounded wait takes the same number of instructions
// in every run, and a HLT that no interrupt can end stops the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

std::string sj(const std::string& utf8) { return e2e::sj(utf8); }

const std::string kLoaded = "loading...\rtick test\n";
const std::string kTimerReady = sj("タイマーを初期化しました。\n");

class TimerDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"ticks", "tickpoll", "tickwait", "haltcli", "haltmask", "rtc"})
      s.write(std::string(name) + ".qdr", e2e::read_file(e2e::fixture(std::string(name) + ".qdr")));
    ASSERT_EQ(s.run("dosrt", {"kernel"}).status, 0);
  }
  e2e::Result drvload(const std::vector<std::string>& args, const e2e::Options& options = {}) {
    return s.run("drvload", args, options);
  }
  // The line the driver printed, after the loading line with its title.
  static std::string report(const e2e::Result& r, const std::string& loaded = kLoaded) {
    const size_t from = r.out.find(loaded);
    if (from == std::string::npos) return "";
    const size_t start = from + loaded.size();
    return r.out.substr(start, r.out.find('\n', start) - start);
  }
  // The polls of a bounded wait, from its report.
  static unsigned long polls(const e2e::Result& r) {
    const std::string line = report(r);
    const size_t at = line.find("polls ");
    return at == std::string::npos ? 0 : std::stoul(line.substr(at + 6, 8), nullptr, 16);
  }

  e2e::Scratch s;
};

TEST_F(TimerDriver, AHookedTimerInterruptCountsThreeTicksAndTheDriverIsRegistered) {
  const e2e::Result r = drvload({"ticks"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(report(r), "ticks 0003 bios 0003 counter ok") << "HLT waited for each tick; the BIOS counted them too";
  EXPECT_NE(r.out.find(kTimerReady), std::string::npos);
  EXPECT_NE(r.out.find("[TICKS]"), std::string::npos);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(s.run("drvstat", {}).out.find("TICKS"), std::string::npos);
}

// Virtual time is the instructions executed: two runs wait the same number
// of turns, and a clock twice as fast gives twice as many turns per tick.
TEST_F(TimerDriver, ABoundedWaitTakesTheSameInstructionsEveryRun) {
  const e2e::Result first = drvload({"tickpoll"});
  const e2e::Result second = drvload({"-w", "tickpoll"});
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(report(first), report(second));
  // Three ticks of 65536 timer cycles at 8 million instructions a second,
  // six instructions a turn.
  const unsigned long turns = polls(first);
  EXPECT_NEAR(double(turns), 3 * 65536.0 / 1193182 * 8e6 / 6, 20.0) << report(first);

  // The loader calls init with IF set, as a DOS program runs: a wait that
  // never sets it sees the same ticks.
  const e2e::Result no_sti = drvload({"tickwait"});
  ASSERT_EQ(no_sti.status, 0) << no_sti.err;
  EXPECT_NEAR(double(polls(no_sti)), double(turns), 1.0) << report(no_sti);

  e2e::Options fast;
  fast.env["DOSRT_SPEED"] = "16000000";
  const e2e::Result quick = drvload({"-w", "tickpoll"}, fast);
  ASSERT_EQ(quick.status, 0) << quick.err;
  EXPECT_NEAR(double(polls(quick)) / double(turns), 2.0, 0.001) << report(quick);
}

TEST_F(TimerDriver, HltThatNoInterruptCanEndStopsTheRunAndKeepsTheMachine) {
  const std::string before = s.read("machine");
  struct Case {
    const char* driver;
    const char* why;
  } cases[] = {
      {"haltcli", "with interrupts disabled"},
      {"haltmask", "with every interrupt masked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    const e2e::Result r = drvload({c.driver});
    EXPECT_EQ(r.status, 255);
    EXPECT_TRUE(r.err.starts_with("dosrt: HLT at ")) << r.err;
    EXPECT_NE(r.err.find(std::string(c.why) + ": no interrupt can end it; the processor stopped during the far call to "),
              std::string::npos)
        << r.err;
    EXPECT_EQ(s.read("machine"), before);
  }
}

TEST_F(TimerDriver, TheWatchdogCountsTheTimeAHaltWaits) {
  e2e::Options short_leash;
  short_leash.env["DOSRT_WATCHDOG"] = "500000";  // less than one tick
  const e2e::Result r = drvload({"ticks"}, short_leash);
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.err.find("dosrt: watchdog: 500000 instructions without returning from the far call"), std::string::npos)
      << r.err;
}

// The real-time clock and the tick start from the host's clock, or from
// DOSRT_CLOCK: the driver reads the tick of 12:34:56, waits for the clock's
// next update and reads 12:34:57 in BCD.
TEST_F(TimerDriver, TheClockChipAndTheTickStartFromTheDosClock) {
  e2e::Options fixed;
  fixed.env["DOSRT_CLOCK"] = "2024-05-06 12:34:56";
  const e2e::Result r = drvload({"rtc"}, fixed);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(report(r, "loading...\rrtc test\n"), "tick 000C9568 rtc 24-05-06 2 12:34:57 A=26 B=02 D=80");
  fixed.env["DOSRT_CLOCK"] = "2099-12-31 23:59:59.99";
  EXPECT_EQ(report(drvload({"-w", "rtc"}, fixed), "loading...\rrtc test\n"),
            "tick 001800AF rtc 00-01-01 6 00:00:00 A=26 B=02 D=80");
}

// A machine saved by an older runtime, without the BIOS's ROM or the chips'
// record: its vectors still point at the plain IRET.  Its first run puts the
// BIOS's handlers behind them, the timer's among them, and leaves a vector
// software hooked as it was.
TEST_F(TimerDriver, AMachineFromBeforeTheBiosGetsItsTimerAndKeepsItsHooks) {
  std::string image = s.read("machine");
  const size_t memory = 16;  // the image's header
  const auto vector = [&](int n) { return memory + size_t(n) * 4; };
  const auto put16 = [&](size_t at, uint16_t v) {
    image[at] = char(v & 0xFF);
    image[at + 1] = char(v >> 8);
  };
  for (int n : {0x08, 0x09, 0x10, 0x11, 0x12, 0x16, 0x1A, 0x1C}) {
    put16(vector(n), 0x0008);  // 0060:0008, the plain IRET
    put16(vector(n) + 2, 0x0060);
  }
  put16(vector(0x1B), 0x5678);  // a hook of its own
  put16(vector(0x1B) + 2, 0x1234);
  std::fill(image.begin() + long(memory + 0x510), image.begin() + long(memory + 0x530), '\0');
  std::fill(image.begin() + long(memory + 0xF0000), image.end(), '\0');
  s.write("machine", image);

  const e2e::Result r = drvload({"ticks"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(report(r), "ticks 0003 bios 0003 counter ok");
  const std::string after = s.read("machine");
  const auto far = [&](int n) { return after.substr(vector(n), 4); };
  EXPECT_EQ(far(0x08), std::string("\x60\xE4\x00\xF0", 4)) << "F000:E460, the BIOS's timer";
  EXPECT_EQ(far(0x1B), std::string("\x78\x56\x34\x12", 4));
}

}  // namespace
