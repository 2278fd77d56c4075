// The disk transfer area as functions 4Eh and 4Fh fill it: 21 bytes of
// search state that only DOS reads, then what was found.
#pragma once
#include <cstdint>

namespace dosrt::dos::dta {

inline constexpr uint16_t kDrive = 0x00;            // byte: the searched drive, 1 = A:
inline constexpr uint16_t kTemplate = 0x01;         // 11 bytes: the name pattern as the directory holds names
inline constexpr uint16_t kSearchAttributes = 0x0C; // byte: the attributes asked for
inline constexpr uint16_t kNext = 0x0D;             // dword: which result function 4Fh gives next
inline constexpr uint16_t kSearchId = 0x11;         // dword: which search, for function 4Fh
inline constexpr uint16_t kStateSize = 0x15;
inline constexpr uint16_t kAttribute = 0x15;        // byte: the file's attributes
inline constexpr uint16_t kTime = 0x16;             // word: packed time
inline constexpr uint16_t kDate = 0x18;             // word: packed date
inline constexpr uint16_t kFileSize = 0x1A;         // dword
inline constexpr uint16_t kName = 0x1E;             // 13 bytes: the name, NUL-terminated
inline constexpr uint16_t kNameSize = 13;
inline constexpr uint16_t kSize = 0x2B;

static_assert(kName + kNameSize == kSize, "the name ends the area");
static_assert(kSearchId + 4 == kStateSize, "the search state fills its 21 bytes");

}  // namespace dosrt::dos::dta
