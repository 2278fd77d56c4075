// The header of a driver module in its module block.  The file is an image
// that runs at offset 100h, so image offset = file offset + 100h.  The loader
// reads the type, the ID, the init entry and the title; the kernel reads the
// type, the ID, the version and the channel count of a registered module.
#pragma once
#include <cstddef>
#include <cstdint>

namespace dosrt::base {

namespace module_header {

#pragma pack(push, 1)
struct Layout {
  uint8_t before_image[0x100];  // the block's first 256 bytes
  uint8_t image_start[4];       // the file's first bytes, no field
  uint16_t type;                // a DriverType
  char id[16];                  // the driver ID, NUL-terminated
  uint16_t init_entry;          // offset of the far init routine
  uint8_t minor;                // minor version, 0-99
  uint8_t major;                // major version
  uint8_t channels;             // channel count
  uint8_t driver_own[9];
  uint16_t title;               // offset of the "$"-terminated title
};
#pragma pack(pop)

inline constexpr uint16_t kImage = offsetof(Layout, image_start);  // where the file's first byte lies
inline constexpr uint16_t kType = offsetof(Layout, type);
inline constexpr uint16_t kId = offsetof(Layout, id);
inline constexpr uint16_t kIdSize = sizeof(Layout::id);
inline constexpr uint16_t kInitEntry = offsetof(Layout, init_entry);
inline constexpr uint16_t kMinor = offsetof(Layout, minor);
inline constexpr uint16_t kMajor = offsetof(Layout, major);
inline constexpr uint16_t kChannels = offsetof(Layout, channels);
inline constexpr uint16_t kTitle = offsetof(Layout, title);
inline constexpr uint16_t kHeaderEnd = sizeof(Layout);  // one past the last field read

static_assert(kImage == 0x0100 && kType == 0x0104 && kId == 0x0106 && kIdSize == 16);
static_assert(kInitEntry == 0x0116 && kMinor == 0x0118 && kMajor == 0x0119 && kChannels == 0x011A);
static_assert(kTitle == 0x0124 && kHeaderEnd == 0x0126);

}  // namespace module_header

// The type word, in the header and in the kernel's answers alike.
enum DriverType : uint16_t {
  kSoundDriver = 0x0000,
  kTimerDriver = 0x1000,
  kOtherDriver = 0x2000,
};

// A typed view of the header of the module at segment seg of memory().
struct ModuleHeader {
  uint16_t seg;

  uint16_t type() const;
  // The ID text up to its NUL into out (kIdSize + 1 bytes); an ID field
  // without NUL gives all 16 bytes.
  void id(char* out) const;
  uint16_t init_entry() const;
  uint8_t minor() const;
  uint8_t major() const;
  uint8_t channels() const;
  uint16_t title() const;
};

}  // namespace dosrt::base
