// A driver's init calling the BIOS, run by the loader: each service answers
// with the values the BIOS references document, the data area and the ROM
// read as a program reads them, video text reaches standard output in its
// place among DOS's output, and keys come only when there are keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

constexpr uint8_t kText = 0x01, kDump = 0x02, kFlagsSet = 0x04;

void word(std::string* out, uint16_t w) {
  out->push_back(char(w & 0xFF));
  out->push_back(char(w >> 8));
}

// An interrupt call; with kText, ES:BP points at text; with kDump, `dump`
// bytes at ES:BX are shown after the call.
std::string call(uint8_t vector, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, uint8_t flags = 0,
                 const std::string& text = "", uint8_t dump = 0) {
  std::string out = {'I', char(vector)};
  for (uint16_t w : {ax, bx, cx, dx}) word(&out, w);
  out.push_back(char(flags));
  if (flags & kText) {
    word(&out, uint16_t(text.size()));
    out += text;
  }
  if (flags & kDump) out.push_back(char(dump));
  return out;
}

std::string peek(uint16_t seg, uint16_t off, uint8_t count) {
  std::string out = {'P'};
  word(&out, seg);
  word(&out, off);
  out.push_back(char(count));
  return out;
}

// The call until it returns ZF set, each other answer followed by a call with
// AX=between.
std::string repeat(uint8_t vector, uint16_t ax, uint16_t between, uint16_t count) {
  std::string out = {'R', char(vector)};
  for (uint16_t w : {ax, between, count}) word(&out, w);
  return out;
}

class BiosServices : public ::testing::Test {
 protected:
  void SetUp() override { s.write("bioscall.qdr", e2e::read_file(e2e::fixture("bioscall.qdr"))); }

  // Boots a machine with the kernel (DOSRT_MEMORY as given) and runs the
  // entries; gives the driver's lines after its title.
  std::string run(const std::vector<std::string>& entries, e2e::Options options = {},
                  const std::string& memory = "") {
    std::string script;
    for (const std::string& e : entries) script += e;
    s.write("BIOSCALL.DAT", script + '\0');
    std::filesystem::remove(s.path("machine"));
    e2e::Options boot;
    if (!memory.empty()) boot.env["DOSRT_MEMORY"] = memory;
    EXPECT_EQ(s.run("dosrt", {"kernel"}, boot).status, 0);
    result = s.run("drvload", {"bioscall.qdr"}, options);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string title = "bios calls\n";
    const size_t from = result.out.find(title);
    if (from == std::string::npos) return result.out;
    size_t end = result.out.find(e2e::sj("常駐しました"), from);  // the loader's report
    if (end == std::string::npos) end = result.out.find("常駐しました", from);  // in UTF-8 mode
    return result.out.substr(from + title.size(), end == std::string::npos ? end : end - from - title.size());
  }

  e2e::Scratch s;
  e2e::Result result;
};

TEST_F(BiosServices, EquipmentMemoryAndTheDataAreaAsTheReferencesDocumentThem) {
  struct Row { const char* memory; const char* kib; const char* bytes; };
  for (Row r : {Row{"", "0280", "80 02"}, Row{"128", "0080", "80 00"}}) {
    EXPECT_EQ(run({call(0x11, 0x1111), call(0x12, 0x1212), peek(0x40, 0x10, 5), peek(0x40, 0x17, 1),
                   peek(0x40, 0x1A, 4), peek(0x40, 0x49, 7), peek(0x40, 0x60, 6), peek(0x40, 0x80, 5),
                   peek(0xF000, 0xFFF5, 11)},
                  {}, r.memory),
              std::string("11 0020 0000 0000 0000 0 0\n") +
                  "12 " + r.kib + " 0000 0000 0000 0 0\n"
                  "P 0040:0010 20 00 00 " + r.bytes + "\n"
                  "P 0040:0017 00\n"
                  "P 0040:001A 1E 00 1E 00\n"
                  "P 0040:0049 03 50 00 00 10 00 00\n"
                  "P 0040:0060 07 06 00 D4 03 29\n"
                  "P 0040:0080 1E 00 3E 00 18\n"
                  "P F000:FFF5 30 31 2F 30 31 2F 39 30 00 FC 00\n")
        << r.memory;
  }
}

// Text written through the BIOS comes out where it was written, between the
// lines the driver prints through DOS, and its cursor moves as a
// teletype's does; the cursor calls keep what they are given.
TEST_F(BiosServices, VideoWritesToTheConsoleAndKeepsItsCursor) {
  const std::string out = run({
      call(0x10, 0x0F00, 0x1234),                      // mode 3, 80 columns, page 0
      call(0x10, 0x0300),                              // cursor at 0,0, shape 0607h
      call(0x10, 0x0E41), call(0x10, 0x0E42), call(0x10, 0x0E0D), call(0x10, 0x0E0A),
      call(0x10, 0x0300),                              // row 1, column 0
      call(0x10, 0x0E82), call(0x10, 0x0EA0),          // a Shift-JIS character in two halves
      call(0x10, 0x0E08), call(0x10, 0x0300),          // back one column
      call(0x10, 0x0200, 0, 0, 0x050A), call(0x10, 0x0100, 0, 0x2000), call(0x10, 0x0300),
      call(0x10, 0x1301, 0x0007, 2, 0x0203, kText, "Hi"), call(0x10, 0x0300),
      call(0x10, 0x1302, 0x0007, 2, 0x0000, kText, "O\x1Fk\x1F"), call(0x10, 0x0300),
      call(0x10, 0x0978, 0x0007, 3), call(0x10, 0x0300),  // the cursor stays
      call(0x10, 0x0001), call(0x10, 0x0F00), peek(0x40, 0x49, 5), call(0x10, 0x0003),
      call(0x10, 0x4F00, 0x1234, 0x5678, 0x9ABC, kFlagsSet),  // not a function: nothing changes
      call(0x29, 0x295A),
  });
  EXPECT_EQ(out,
            "10 5003 0034 0000 0000 0 0\n"
            "10 0300 0000 0607 0000 0 0\n"
            "A10 0E41 0000 0000 0000 0 0\n"
            "B10 0E42 0000 0000 0000 0 0\n"
            "\r10 0E0D 0000 0000 0000 0 0\n"
            "\n10 0E0A 0000 0000 0000 0 0\n"
            "10 0300 0000 0607 0100 0 0\n" +
                e2e::sj("あ").substr(0, 1) + "10 0E82 0000 0000 0000 0 0\n" + e2e::sj("あ").substr(1) +
                "10 0EA0 0000 0000 0000 0 0\n"
                "\b10 0E08 0000 0000 0000 0 0\n"
                "10 0300 0000 0607 0101 0 0\n"
                "10 0200 0000 0000 050A 0 0\n"
                "10 0100 0000 2000 0000 0 0\n"
                "10 0300 0000 2000 050A 0 0\n"
                "Hi10 1301 0007 0002 0203 0 0\n"
                "10 0300 0000 2000 0205 0 0\n"
                "Ok10 1302 0007 0002 0000 0 0\n"
                "10 0300 0000 2000 0205 0 0\n"
                "xxx10 0978 0007 0003 0000 0 0\n"
                "10 0300 0000 2000 0205 0 0\n"
                "10 0001 0000 0000 0000 0 0\n"
                "10 2801 0000 0000 0000 0 0\n"
                "P 0040:0049 01 28 00 00 08\n"
                "10 0003 0000 0000 0000 0 0\n"
                "10 4F00 1234 5678 9ABC 1 1\n"
                "Z29 295A 0000 0000 0000 0 0\n");
}

// A mode set keeps the data area in step with the adapter: monochrome text
// with its own port, cursor and equipment bits; AL bit 7 kept and given
// back; a mode the adapter lacks changes nothing.
TEST_F(BiosServices, SettingAModeKeepsTheDataAreaInStep) {
  EXPECT_EQ(run({call(0x10, 0x0007), call(0x10, 0x0F00), peek(0x40, 0x10, 1), peek(0x40, 0x60, 5),
                 call(0x10, 0x0083), call(0x10, 0x0F00), peek(0x40, 0x10, 1), peek(0x40, 0x60, 5), peek(0x40, 0x87, 1),
                 call(0x10, 0x0008), call(0x10, 0x0F00), call(0x10, 0x0012), call(0x10, 0x0F00), peek(0x40, 0x84, 3)}),
            "10 0007 0000 0000 0000 0 0\n"
            "10 5007 0000 0000 0000 0 0\n"
            "P 0040:0010 30\n"
            "P 0040:0060 0C 0B 00 B4 03\n"
            "10 0083 0000 0000 0000 0 0\n"
            "10 5083 0000 0000 0000 0 0\n"
            "P 0040:0010 20\n"
            "P 0040:0060 07 06 00 D4 03\n"
            "P 0040:0087 80\n"
            "10 0008 0000 0000 0000 0 0\n"
            "10 5083 0000 0000 0000 0 0\n"
            "10 0012 0000 0000 0000 0 0\n"
            "10 5012 0000 0000 0000 0 0\n"
            "P 0040:0084 1D 10 00\n");
}

// Pages, the light pen and what a stream cannot show: a page selected moves
// the page's start and the teletype's cursor to it; the rest answers as a
// colour text screen with nothing on it.
TEST_F(BiosServices, PagesAndWhatTheConsoleCannotShow) {
  EXPECT_EQ(run({call(0x10, 0x0502), call(0x10, 0x0F00), peek(0x40, 0x4E, 2), peek(0x40, 0x62, 1),
                 call(0x10, 0x0E41), call(0x10, 0x0300, 0x0200), call(0x10, 0x0300), call(0x10, 0x0508),
                 call(0x10, 0x0F00), call(0x10, 0x0500), call(0x10, 0x0400, 0x1234, 0x5678, 0x9ABC),
                 call(0x10, 0x0800), call(0x10, 0x0D05, 0, 10, 10), call(0x10, 0x0601, 0x0700, 0, 0x184F)}),
            "10 0502 0000 0000 0000 0 0\n"
            "10 5003 0200 0000 0000 0 0\n"
            "P 0040:004E 00 20\n"
            "P 0040:0062 02\n"
            "A10 0E41 0000 0000 0000 0 0\n"
            "10 0300 0200 0607 0001 0 0\n"
            "10 0300 0000 0607 0000 0 0\n"
            "10 0508 0000 0000 0000 0 0\n"
            "10 5003 0200 0000 0000 0 0\n"
            "10 0500 0000 0000 0000 0 0\n"
            "10 0000 1234 5678 9ABC 0 0\n"
            "10 0720 0000 0000 0000 0 0\n"
            "10 0D00 0000 000A 000A 0 0\n"
            "10 0601 0700 0000 184F 0 0\n");
}

// 01h reports a key only when one is there, whatever ZF held before; a key
// seen is the key read next; 05h puts one in the buffer; at the end of the
// input 00h reads Enter.
TEST_F(BiosServices, TheKeyboardHasAKeyOnlyWhenOneWasTyped) {
  e2e::Options typed;
  typed.input = "a";
  EXPECT_EQ(run({call(0x16, 0x0100), call(0x16, 0x0100, 0, 0, 0, kFlagsSet), call(0x16, 0x0100),
                 call(0x16, 0x0000), call(0x16, 0x0100, 0, 0, 0, kFlagsSet), call(0x16, 0x0500, 0, 0x3062),
                 call(0x16, 0x1100), call(0x16, 0x1000), call(0x16, 0x0000), call(0x16, 0x0200)},
                typed),
            "16 1E61 0000 0000 0000 0 0\n"
            "16 1E61 0000 0000 0000 1 0\n"
            "16 1E61 0000 0000 0000 0 0\n"
            "16 1E61 0000 0000 0000 0 0\n"
            "16 0100 0000 0000 0000 1 1\n"
            "16 0500 0000 3062 0000 0 0\n"
            "16 3062 0000 0000 0000 0 0\n"
            "16 3062 0000 0000 0000 0 0\n"
            "16 1C0D 0000 0000 0000 0 0\n"
            "16 0200 0000 0000 0000 0 0\n");
}

// A key read from standard input that never delivers (a pipe left open)
// waits no longer than the watchdog stands for, then ends the run as the
// watchdog does, the machine as it was; the next run does not wait for it.
TEST_F(BiosServices, AKeyWaitOnASilentPipeEndsAsTheWatchdogDoes) {
  for (const std::string& entry : {call(0x16, 0x0000), call(0x21, 0x0800)}) {
    std::string script = entry + '\0';
    s.write("BIOSCALL.DAT", script);
    std::filesystem::remove(s.path("machine"));
    ASSERT_EQ(s.run("dosrt", {"kernel"}).status, 0);
    const std::string before = e2e::read_file(s.path("machine"));
    e2e::Options silent;
    silent.input_stays_open = true;
    silent.timeout_seconds = 20;
    silent.env["DOSRT_WATCHDOG"] = "800000";  // 100 ms at the nominal speed
    const e2e::Result r = s.run("drvload", {"bioscall.qdr"}, silent);
    EXPECT_EQ(r.status, 255) << r.err;
    EXPECT_NE(r.err.find("watchdog: standard input gave nothing for 100 ms"), std::string::npos) << r.err;
    EXPECT_EQ(e2e::read_file(s.path("machine")), before);
    EXPECT_EQ(s.run("drvstat", {}).status, 0);
  }
}

// The loop that empties the keyboard before a prompt: it ends at once with
// no key, and after the keys typed with them.
TEST_F(BiosServices, TheFlushLoopEndsWithTheKeys) {
  struct Row { const char* input; const char* calls; };
  for (Row r : {Row{"", "0001"}, Row{"xyz", "0004"}}) {
    e2e::Options options;
    options.input = r.input;
    EXPECT_EQ(run({repeat(0x16, 0x0100, 0x0000, 0xFFFF)}, options), std::string("R 16 ") + r.calls + "\n") << r.input;
  }
}

// The clock and the date from the host's clock in BCD; setting them is
// accepted; an alarm cannot be set; the tick count reads back.
TEST_F(BiosServices, TimeOfDayInBcd) {
  e2e::Options options;
  options.env["DOSRT_CLOCK"] = "2024-02-29 13:45:56";
  const std::string out = run({call(0x1A, 0x0200), call(0x1A, 0x0400), call(0x1A, 0x0300, 0, 0x2359, 0, kFlagsSet),
                               call(0x1A, 0x0500, 0, 0x1999, 0x1231, kFlagsSet), call(0x1A, 0x0600),
                               call(0x1A, 0x0700, 0, 0, 0, kFlagsSet), call(0x1A, 0x0900), call(0x1A, 0x0100, 0, 0x0012, 0x3456),
                               call(0x1A, 0x0000)},
                              options);
  const std::string fixed =
      "1A 0200 0000 1345 5600 0 0\n"
      "1A 0400 0000 2024 0229 0 0\n"
      "1A 0300 0000 2359 0000 0 1\n"
      "1A 0500 0000 1999 1231 0 1\n"
      "1A 0600 0000 0000 0000 1 0\n"
      "1A 0700 0000 0000 0000 0 1\n"
      "1A 0900 0000 0000 0000 1 0\n"
      "1A 0100 0000 0012 3456 0 0\n";
  ASSERT_EQ(out.substr(0, fixed.size()), fixed);
  unsigned al = 0, cx = 0, dx = 0;
  ASSERT_EQ(std::sscanf(out.c_str() + fixed.size(), "1A 00%2x 0000 %4x %4x 0 0\n", &al, &cx, &dx), 3) << out;
  EXPECT_EQ(al, 0u) << "midnight has not passed";
  EXPECT_EQ(cx, 0x12u);
  EXPECT_GE(dx, 0x3456u);
  EXPECT_LE(dx, 0x3458u) << "the count goes on from where it was set";
}

// The AT's answers: no extended memory, its configuration table, carry and
// AH=86h for what it does not offer; the hooks a multitasker takes answer
// done.
TEST_F(BiosServices, SystemServicesAndTheirRefusals) {
  EXPECT_EQ(run({call(0x15, 0x8800, 0, 0, 0, kFlagsSet), call(0x15, 0xC000, 0, 0, 0, kDump, "", 10),
                 call(0x15, 0x8700), call(0x15, 0x2401), call(0x15, 0x8600, 0, 0x000F, 0x4240), call(0x15, 0x4F1E),
                 call(0x15, 0x9000, 0, 0, 0, kFlagsSet)}),
            "15 0000 0000 0000 0000 0 1\n"
            "15 0000 E500 0000 0000 0 0 ES:BX=F000:E500 08 00 FC 01 00 60 00 00 00 00\n"
            "15 8600 0000 0000 0000 1 0\n"
            "15 8601 0000 0000 0000 1 0\n"
            "15 8600 0000 000F 4240 1 0\n"
            "15 4F1E 0000 0000 0000 1 0\n"
            "15 0000 0000 0000 0000 0 1\n");
}

// No disk, serial port, printer, mouse, expanded memory or multiplex handler:
// each answers as it does when there is none.
TEST_F(BiosServices, WhatThisPcDoesNotHaveAnswersSo) {
  EXPECT_EQ(run({call(0x13, 0x0800, 0, 0, 0x0080), call(0x13, 0x1500, 0, 0, 0x0080, kFlagsSet), call(0x14, 0x0300),
                 call(0x17, 0x0200), call(0x33, 0x0000, 0x1234), call(0x67, 0x4000), call(0x2F, 0x1600),
                 call(0x2F, 0x4300), call(0x2A, 0x0000), call(0x28, 0x1234), call(0x1C, 0x5678)}),
            "13 0100 0000 0000 0080 1 0\n"
            "13 0000 0000 0000 0080 0 1\n"
            "14 8000 0000 0000 0000 0 0\n"
            "17 0100 0000 0000 0000 0 0\n"
            "33 0000 1234 0000 0000 0 0\n"
            "67 4000 0000 0000 0000 0 0\n"
            "2F 1600 0000 0000 0000 0 0\n"
            "2F 4300 0000 0000 0000 0 0\n"
            "2A 0000 0000 0000 0000 0 0\n"
            "28 1234 0000 0000 0000 0 0\n"
            "1C 5678 0000 0000 0000 0 0\n");
}

// In UTF-8 mode a Shift-JIS character written through the BIOS comes out
// as the one character, whether written in one call or in two.
TEST_F(BiosServices, VideoTextCrossesTheCodePageBoundaryWhole) {
  e2e::Options options;
  options.env["DOSRT_CODEPAGE"] = "utf-8";
  const std::string kana = e2e::sj("あい");
  const std::string out = run({call(0x10, 0x1301, 0x0007, 2, 0, kText, kana.substr(0, 2)),
                               repeat(0x10, uint16_t(0x0E00 | uint8_t(kana[2])), uint16_t(0x0E00 | uint8_t(kana[3])), 1)},
                              options);
  EXPECT_EQ(out, "あ10 1301 0007 0002 0000 0 0\nいR 10 0001\n");
}

}  // namespace
