// The driver module header as the loader reads it, in the module's segment.
// The file is an image that runs at offset 100h, so image offset = file
// offset + 100h.
#pragma once
#include <cstddef>
#include <cstdint>

namespace module_header {
inline constexpr uint16_t kType = 0x0104;       // word: driver type
inline constexpr uint16_t kId = 0x0106;         // 16 bytes: the driver ID, NUL-terminated
inline constexpr uint16_t kIdSize = 16;
inline constexpr uint16_t kInitEntry = 0x0116;  // word: offset of the far init routine
inline constexpr uint16_t kTitle = 0x0124;      // word: offset of the "$"-terminated title
inline constexpr uint16_t kImage = 0x0100;      // where the file's first byte lies
inline constexpr uint16_t kHeaderEnd = 0x0126;  // one past the last header field the loader reads
}  // namespace module_header

enum DriverType : uint16_t {
  kSoundDriver = 0x0000,
  kTimerDriver = 0x1000,
  kOtherDriver = 0x2000,
};

// A typed view of the header of the module at segment seg.
struct ModuleHeader {
  uint16_t seg;

  uint16_t type() const;
  // The ID text up to its NUL; an ID field without NUL gives all 16 bytes.
  // out holds kIdSize + 1 bytes.
  void id(char* out) const;
  uint16_t init_entry() const;
  uint16_t title() const;
  // A driver module holds its whole header, and its init entry and title lie
  // inside its own image (offsets 100h up to 100h + file_size).  Returns 0
  // for such a module, else -1 with the reason in why (why_size bytes).
  int check_image(uint16_t file_size, char* why, size_t why_size) const;
};
