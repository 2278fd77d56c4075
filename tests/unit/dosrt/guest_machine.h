// A booted machine with a running DOS process, for running x86 routines from
// host code: fixtures are loaded into blocks of their own and called far on a
// stack block, as the loader calls a driver's init entry.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dosrt/base/regs.h"

namespace cpu_test {

class GuestMachine : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads fixture cpu_NAME.bin at offset 0 of a new block with room for extra
  // bytes after it; returns the block's segment.
  uint16_t load_fixture(const std::string& name, size_t extra = 0);
  // Puts raw code at offset 0 of a new block; returns the block's segment.
  uint16_t load_code(const std::vector<uint8_t>& code);
  // The size of the last loaded fixture.
  size_t fixture_size() const { return fixture_size_; }
  // Calls seg:0000 far with CS = DS = ES = seg on the stack block; regs gives
  // every other register.
  dosrt::base::Regs call(uint16_t seg, dosrt::base::Regs regs = {});

  uint16_t psp_ = 0;
  uint16_t stack_seg_ = 0;
  static constexpr uint16_t kStackTop = 0x0800;

 private:
  size_t fixture_size_ = 0;
};

}  // namespace cpu_test
