// A freshly booted machine for tests, and the memory control chain as text.
#pragma once
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace machine_test {

// Boots a machine of `kib` KiB (through DOSRT_MEMORY, as a user would).
void boot(unsigned kib);

// The chain as "seg:size:owner" per block (block segment, paragraphs, owner
// or "free"), hex, separated by blanks; a broken chain ends with "BROKEN".
std::string chain();

class Machine : public ::testing::Test {
 protected:
  void SetUp() override;
  static constexpr unsigned kKib = 128;
  static constexpr uint16_t kTop = kKib * 64;  // first segment past memory
};

}  // namespace machine_test
