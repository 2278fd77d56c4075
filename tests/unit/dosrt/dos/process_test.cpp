// Processes: the PSP and environment of a program run, and its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dosrt/base/memory.h"
#include "dosrt/dos/memory_services.h"
#include "dosrt/dos/process.h"
#include "dosrt/dos/psp.h"
#include "dosrt/machine/layout.h"
#include "dosrt/machine/mcb.h"
#include "tests/unit/dosrt/chain_fixture.h"

namespace {

using namespace dosrt;
using namespace dosrt::dos;
using machine_test::chain;

class Process : public machine_test::Machine {};

std::string guest_bytes(uint16_t seg, uint16_t off, size_t n) {
  std::string s(n, '\0');
  base::memory().read(base::FarPtr{off, seg}, s.data(), n);
  return s;
}

TEST_F(Process, StartGivesAPspBlockOwningItselfAndItsEnvironment) {
  uint16_t psp = create_process("DRVLOAD", {"C:\\BIN\\DRVLOAD.EXE", "a.qdr", "/vol=10"}, {"PATH=C:\\BIN;D:\\", "TMP=/tmp"});
  ASSERT_NE(psp, 0);
  EXPECT_EQ(current_psp(), psp);
  machine::Mcb own{uint16_t(psp - 1)};
  EXPECT_EQ(own.owner(), psp);
  EXPECT_EQ(own.name(), "DRVLOAD");
  EXPECT_EQ(own.size(), kProgramBlockParagraphs);

  base::Memory& m = base::memory();
  EXPECT_EQ(guest_bytes(psp, psp::kInt20, 2), "\xCD\x20");
  EXPECT_EQ(m.read16(psp, psp::kMemoryTop), psp + kProgramBlockParagraphs);
  EXPECT_EQ(guest_bytes(psp, psp::kDosCall, 3), "\xCD\x21\xCB");
  EXPECT_EQ(guest_bytes(psp, psp::kFcb1, 36), std::string(36, '\0'));
  EXPECT_EQ(guest_bytes(psp, psp::kTailLength, 16), std::string("\x0E a.qdr /vol=10\r", 16));

  uint16_t env = m.read16(psp, psp::kEnvironment);
  EXPECT_EQ(machine::Mcb{uint16_t(env - 1)}.owner(), psp);
  static const char kEnv[] = "PATH=C:\\BIN;D:\\\0TMP=/tmp\0\0\1\0C:\\BIN\\DRVLOAD.EXE";  // and its NUL
  const std::string expected_env(kEnv, sizeof kEnv);
  EXPECT_EQ(guest_bytes(env, 0, expected_env.size()), expected_env);
  EXPECT_EQ(chain(), "0081:3:0085 0085:100:0085 0186:1E7A:free");
}

TEST_F(Process, EnvironmentLookupMatchesWholeNames) {
  create_process("TEST", {"TEST"}, {"PATHEXT=x", "PATH=C:\\", "EMPTY=", "TMP=a=b"});
  struct Row { const char* name; const char* value; };
  for (Row r : {Row{"PATH", "C:\\"}, Row{"PATHEXT", "x"}, Row{"EMPTY", ""}, Row{"TMP", "a=b"}, Row{"PAT", nullptr},
                Row{"path", nullptr}, Row{"MISSING", nullptr}}) {
    const char* got = get_env(r.name);
    if (!r.value) {
      EXPECT_EQ(got, nullptr) << r.name;
    } else {
      ASSERT_NE(got, nullptr) << r.name;
      EXPECT_STREQ(got, r.value) << r.name;
    }
  }
  // Earlier results stay valid.
  const char* path = get_env("PATH");
  get_env("TMP");
  EXPECT_STREQ(path, "C:\\");
}

TEST_F(Process, CommandTailIsCutWithoutSplittingADoubleByteCharacter) {
  struct Row { std::string arg; std::string tail; };
  const std::string kanji = "\x8A\xBF";  // one double-byte character
  auto text = [](size_t n, char c, const std::string& end) { return std::string(n, c).append(end); };
  const Row rows[] = {
      {text(125, 'a', ""), text(1, ' ', text(125, 'a', ""))},            // fits exactly: 126
      {text(200, 'b', ""), text(1, ' ', text(125, 'b', ""))},            // cut at 126
      {text(124, 'c', kanji), text(1, ' ', text(124, 'c', ""))},         // the character would end at 127
      {text(123, 'd', kanji + "e"), text(1, ' ', text(123, 'd', kanji))},  // it ends at 126
  };
  for (const Row& r : rows) {
    machine_test::boot(kKib);
    uint16_t psp = create_process("TEST", {"TEST", r.arg}, {});
    uint8_t n = base::memory().read8(psp, psp::kTailLength);
    EXPECT_EQ(guest_bytes(psp, psp::kTail, n), r.tail);
    EXPECT_EQ(base::memory().read8(psp, uint16_t(psp::kTail + n)), 0x0D);
  }
}

TEST_F(Process, EndFreesExactlyTheBlocksOfTheProcess) {
  uint16_t parent = create_process("PARENT", {"PARENT"}, {});
  uint16_t parent_block = 0;
  ASSERT_EQ(allocate(0x10, &parent_block, nullptr), kOk);
  std::string before = chain();

  uint16_t child = create_process("CHILD", {"CHILD"}, {"A=1"});
  uint16_t low = 0, kept = 0, top = 0;
  ASSERT_EQ(allocate(0x20, &low, nullptr), kOk);
  ASSERT_EQ(set_strategy(kLastFit), kOk);
  ASSERT_EQ(allocate(0x30, &top, nullptr), kOk);
  ASSERT_EQ(allocate(0x40, &kept, nullptr), kOk);
  ASSERT_EQ(set_strategy(kFirstFit), kOk);
  machine::Mcb{uint16_t(kept - 1)}.set_owner(kept);  // kept resident: the block owns itself

  end_process(child);
  EXPECT_EQ(current_psp(), parent);
  EXPECT_EQ(base::memory().read_far(machine::layout::kVarsSeg, machine::layout::kVarDta), (base::FarPtr{0x80, parent}));
  // The child's blocks are gone and joined with the free memory around them;
  // the kept block and the parent's blocks stay.
  char expected[160];
  std::snprintf(expected, sizeof expected, "%s %04X:%X:free %04X:40:%04X %04X:30:free", before.substr(0, before.rfind(' ')).c_str(),
                parent_block + 0x11, kept - 1 - (parent_block + 0x11), kept, kept, kept + 0x41);
  EXPECT_EQ(chain(), expected);
  EXPECT_EQ(kept + 0x40 + 0x31, kTop);
}

TEST_F(Process, StartFailsCleanlyWhenMemoryIsShort) {
  uint16_t seg = 0, largest = 0;
  EXPECT_EQ(allocate(0xFFFF, &seg, &largest), kInsufficientMemory);
  ASSERT_EQ(allocate(uint16_t(largest - 0x80), &seg, nullptr), kOk);  // leaves too little for a program block
  std::string before = chain();
  EXPECT_EQ(create_process("TEST", {"TEST"}, {"A=1"}), 0);
  EXPECT_EQ(chain(), before);
  EXPECT_EQ(current_psp(), 0);
}

}  // namespace
