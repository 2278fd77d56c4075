// The machine image file: a 16-byte header, then the whole guest memory.
//
//   0  8 bytes  "DOSRTIMG"
//   8  word     format version (1)
//  10  word     header size (16)
//  12  dword    bytes of guest memory that follow (100000h)
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace dosrt::machine::image_format {

inline constexpr char kMagic[8] = {'D', 'O', 'S', 'R', 'T', 'I', 'M', 'G'};
inline constexpr uint16_t kVersion = 1;
inline constexpr uint16_t kHeaderSize = 16;
inline constexpr size_t kFileSize = kHeaderSize + size_t(0x100000);

// The header for the current format.
std::string header();
// Empty when the header's bytes (kHeaderSize of them) are the current
// format's; otherwise what is wrong with them.
std::string header_fault(const uint8_t* bytes);
// Empty when memory() holds a machine this runtime can run: its variables
// and a sound memory control chain; otherwise what is wrong with it.
std::string machine_fault();

}  // namespace dosrt::machine::image_format
