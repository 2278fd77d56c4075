// The kernel's 16 driver slots read into rows, so that printing them is a
// matter of their rendering alone.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace drvstat {

inline constexpr int kSlots = 16;

struct SlotRow {
  bool registered = false;
  std::string id;    // up to its NUL, at most the 16 bytes of the ID field
  uint16_t seg = 0;  // the module's segment
  int type = 0;      // as the kernel reports it for the ID
  int version = 0;   // major * 100 + minor
  int channels = 0;
};

// Asks the resident kernel (found already) about each slot.
std::array<SlotRow, kSlots> read_slot_rows();

}  // namespace drvstat
