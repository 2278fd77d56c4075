// The music that a client hands the kernel with service 10h: the music
// table and the track blocks it points to.  The client library writes them;
// the kernel (and the dosrt command's music view) read them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dosrt/base/memory.h"

namespace dosrt::base {

inline constexpr int kMusicTracks = 32;

namespace music_table {

#pragma pack(push, 1)
struct Layout {
  uint8_t track_count;                 // the track entries of the section, 0-32
  uint16_t section;                    // the section value
  uint16_t tracks[kMusicTracks][2];    // far pointers to the track blocks, null for a track without one
};
#pragma pack(pop)

inline constexpr uint16_t kTrackCount = offsetof(Layout, track_count);
inline constexpr uint16_t kSection = offsetof(Layout, section);
inline constexpr uint16_t kTracks = offsetof(Layout, tracks);
inline constexpr uint16_t kSize = sizeof(Layout);
static_assert(kSection == 1 && kTracks == 3 && kSize == 131);

}  // namespace music_table

// A typed view of the music table at `at` of memory(); its fields lie inside
// at's segment.
struct MusicTable {
  FarPtr at;

  uint8_t track_count() const { return memory().read8(at.seg, at.off); }
  uint16_t section() const { return memory().read16(at.seg, uint16_t(at.off + music_table::kSection)); }
  FarPtr track(int k) const { return memory().read_far(at.seg, track_at(k)); }
  void set(uint8_t track_count, uint16_t section) const {
    memory().write8(at.seg, at.off, track_count);
    memory().write16(at.seg, uint16_t(at.off + music_table::kSection), section);
  }
  void set_track(int k, FarPtr block) const { memory().write_far(at.seg, track_at(k), block); }

 private:
  uint16_t track_at(int k) const { return uint16_t(at.off + music_table::kTracks + 4 * k); }
};

namespace track_block {

#pragma pack(push, 1)
struct Layout {
  char id[16];        // the chosen driver's ID as a padded name
  uint8_t attribute;  // the chosen candidate's attribute byte
  // the unpacked track data follows
};
#pragma pack(pop)

inline constexpr uint16_t kId = offsetof(Layout, id);
inline constexpr uint16_t kIdSize = sizeof(Layout::id);
inline constexpr uint16_t kAttribute = offsetof(Layout, attribute);
inline constexpr uint16_t kData = sizeof(Layout);
static_assert(kAttribute == 16 && kData == 17);

}  // namespace track_block

}  // namespace dosrt::base
