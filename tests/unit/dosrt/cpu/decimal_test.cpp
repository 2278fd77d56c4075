// The decimal adjustments at the edges of their digit tests, where the 8086
// differs from the rule later manuals print: one row per AL, AF and CF.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/unit/dosrt/cpu/cpu_rig.h"

namespace cpu_test {
namespace {

using dosrt::cpu::Stop;

constexpr uint8_t kDaa = 0x27, kDas = 0x2F, kAaa = 0x37, kAas = 0x3F;

struct AdjustCase {
  const char* name;
  uint8_t opcode;
  uint16_t ax;
  bool af, cf;
  uint16_t ax_after;
  bool af_after, cf_after;
};

TEST(DecimalAdjust, DigitTestsFollowThe8086) {
  const AdjustCase cases[] = {
      // DAA: the high digit is adjusted for AL above 9Fh with AF set, above 99h without.
      {"daa 99", kDaa, 0x99, false, false, 0x99, false, false},
      {"daa 99 af", kDaa, 0x99, true, false, 0x9F, true, false},
      {"daa 99 cf", kDaa, 0x99, false, true, 0xF9, false, true},
      {"daa 9a", kDaa, 0x9A, false, false, 0x00, true, true},
      {"daa 9a af: low digit only", kDaa, 0x9A, true, false, 0xA0, true, false},
      {"daa 9a af cf", kDaa, 0x9A, true, true, 0x00, true, true},
      {"daa 9f", kDaa, 0x9F, false, false, 0x05, true, true},
      {"daa 9f af: low digit only", kDaa, 0x9F, true, false, 0xA5, true, false},
      {"daa a0", kDaa, 0xA0, false, false, 0x00, false, true},
      {"daa a0 af", kDaa, 0xA0, true, false, 0x06, true, true},
      // DAS: the same tests, subtracting.
      {"das 99", kDas, 0x99, false, false, 0x99, false, false},
      {"das 99 af", kDas, 0x99, true, false, 0x93, true, false},
      {"das 9a", kDas, 0x9A, false, false, 0x34, true, true},
      {"das 9d af: low digit only", kDas, 0x9D, true, false, 0x97, true, false},
      {"das 9f af: low digit only", kDas, 0x9F, true, false, 0x99, true, false},
      {"das 9f af cf", kDas, 0x9F, true, true, 0x39, true, true},
      {"das a0", kDas, 0xA0, false, false, 0x40, false, true},
      {"das a0 af", kDas, 0xA0, true, false, 0x3A, true, true},
      {"das 00 af: the borrow leaves CF clear", kDas, 0x00, true, false, 0xFA, true, false},
      // AAA and AAS: AL's own adjustment never carries into AH.
      {"aaa 09", kAaa, 0x0009, false, false, 0x0009, false, false},
      {"aaa 09 af", kAaa, 0x0009, true, false, 0x010F, true, true},
      {"aaa 0a", kAaa, 0x000A, false, false, 0x0100, true, true},
      {"aaa f9 keeps the low digit", kAaa, 0x00F9, false, true, 0x0009, false, false},
      {"aaa fa adds one to ah", kAaa, 0x00FA, false, false, 0x0100, true, true},
      {"aaa ff af", kAaa, 0x00FF, true, false, 0x0105, true, true},
      {"aas 09", kAas, 0x0209, false, false, 0x0209, false, false},
      {"aas 0a", kAas, 0x020A, false, false, 0x0104, true, true},
      {"aas 03 af takes one from ah", kAas, 0x0203, true, false, 0x010D, true, true},
      {"aas 00 af", kAas, 0x0000, true, false, 0xFF0A, true, true},
  };
  for (const AdjustCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.regs.ax = c.ax;
    rig.regs.flags = uint16_t(0xF002 | (c.af ? dosrt::base::kAux : 0) | (c.cf ? dosrt::base::kCarry : 0));
    rig.code({c.opcode});
    ASSERT_EQ(rig.run(), Stop::kHostTrap);
    EXPECT_EQ(rig.regs.ax, c.ax_after);
    EXPECT_EQ((rig.regs.flags & dosrt::base::kAux) != 0, c.af_after) << "AF";
    EXPECT_EQ(rig.regs.carry(), c.cf_after) << "CF";
  }
}

}  // namespace
}  // namespace cpu_test
