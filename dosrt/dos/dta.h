// The disk transfer area as functions 4Eh and 4Fh fill it: 21 bytes of
// search state that only DOS reads, then what was found.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dosrt/base/memory.h"
#include "dosrt/dos/file_names.h"
#include "dosrt/dos/search.h"

namespace dosrt::dos {

namespace dta {

#pragma pack(push, 1)
struct Layout {
  uint8_t drive;              // the searched drive, 1 = A:
  uint8_t name_template[11];  // the name pattern as the directory holds names
  uint8_t search_attributes;  // the attributes asked for
  uint32_t next;              // which result function 4Fh gives next
  uint32_t search_id;         // which search, for function 4Fh
  uint8_t attribute;          // the file's attributes
  uint16_t time;              // packed time
  uint16_t date;              // packed date
  uint32_t file_size;
  char name[13];              // the name, NUL-terminated
};
#pragma pack(pop)

inline constexpr uint16_t kDrive = offsetof(Layout, drive);
inline constexpr uint16_t kTemplate = offsetof(Layout, name_template);
inline constexpr uint16_t kSearchAttributes = offsetof(Layout, search_attributes);
inline constexpr uint16_t kNext = offsetof(Layout, next);
inline constexpr uint16_t kSearchId = offsetof(Layout, search_id);
inline constexpr uint16_t kStateSize = offsetof(Layout, attribute);
inline constexpr uint16_t kAttribute = offsetof(Layout, attribute);
inline constexpr uint16_t kTime = offsetof(Layout, time);
inline constexpr uint16_t kDate = offsetof(Layout, date);
inline constexpr uint16_t kFileSize = offsetof(Layout, file_size);
inline constexpr uint16_t kName = offsetof(Layout, name);
inline constexpr uint16_t kNameSize = sizeof(Layout::name);
inline constexpr uint16_t kSize = sizeof(Layout);

static_assert(kTemplate == 0x01 && kSearchAttributes == 0x0C && kNext == 0x0D && kSearchId == 0x11);
static_assert(kStateSize == 0x15 && kTime == 0x16 && kDate == 0x18 && kFileSize == 0x1A && kName == 0x1E);
static_assert(kSize == 0x2B && sizeof(FcbName) == sizeof(Layout::name_template));

}  // namespace dta

// A typed view of the disk transfer area at `at` of memory(); its fields lie
// inside at's segment.
struct Dta {
  base::FarPtr at;

  // The search state: where the pattern looked and with which attributes.
  void set_search(uint8_t drive, const FcbName& name_template, uint8_t attributes) const;
  // What was found, and where the next function 4Fh goes on.
  void set_found(const FindData& found) const;
  uint32_t next() const;
  uint32_t search_id() const;

 private:
  uint16_t offset_of(uint16_t field) const { return uint16_t(at.off + field); }
};

}  // namespace dosrt::dos
