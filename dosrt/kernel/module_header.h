// The fields of a driver module's image that the stand-in kernel reads.
// Offsets are from the module block's segment (the file sits at 0100h).
#pragma once
#include <cstdint>

namespace dosrt::kernel::module {

inline constexpr uint16_t kType = 0x0104;      // word: 0000h sound, 1000h timer, 2000h other
inline constexpr uint16_t kId = 0x0106;        // 16 bytes: driver ID, NUL-terminated
inline constexpr uint16_t kIdSize = 16;
inline constexpr uint16_t kMinor = 0x0118;     // byte: minor version, 0-99
inline constexpr uint16_t kMajor = 0x0119;     // byte: major version
inline constexpr uint16_t kChannels = 0x011A;  // byte: channel count

}  // namespace dosrt::kernel::module
