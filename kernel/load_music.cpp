// Loading a music data file into track blocks for the kernel.
#include <cstring>

#include "common/block_alloc.h"
#include "dosrt/base/memory.h"
#include "dosrt/base/music_table.h"
#include "kernel/music_format.h"
#include "kernel/pad_name.h"
#include "kernel/qorvzn10.h"

namespace qorvzn10 {

namespace {

namespace dos = dosrt::dos;

inline constexpr uint32_t kMaxTrackData = 65487;
inline constexpr uint16_t kTrackSpare = 32;  // block bytes beyond the data

TrackEntry entries[kTrackSlots];

// Positions the file at the section of the first record whose driver has
// number 0, else right after the table.
bool choose_section(MusicReader& in) {
  for (;;) {
    char id[256];
    uint32_t offset;
    switch (music_read_section(in, id, &offset)) {
      case SectionRecord::kCut: return false;
      case SectionRecord::kEnd: return true;
      case SectionRecord::kSection:
        if (kernel_find_driver(id) == 0) return in.seek(offset);
    }
  }
}

void free_track_blocks() {
  for (TrackSlot& t : kernel_tracks) {
    t.state = -1;
    if (t.block_flag == 0) {
      block_free(t.block);
      t.block_flag = -1;
    }
  }
}

// Reads the track entries into their slots; the track count, or -1.
int read_entries(MusicReader& in) {
  for (int count = 0;; ++count) {
    TrackEntry entry;
    NextTrack next = music_read_track(in, &entry);
    if (next == NextTrack::kEnd) return count;
    if (next == NextTrack::kCut || count == kTrackSlots) return -1;
    entries[count] = entry;
    kernel_tracks[count].state = 0;
    kernel_tracks[count].data_size = entries[count].data_size;
  }
}

const TrackCandidate* choose_candidate(const TrackEntry& e) {
  for (const TrackCandidate& c : e.candidates) {
    if (c.id[0] == '\0') return nullptr;
    if (kernel_find_driver(c.id) != -1) return &c;
  }
  return nullptr;
}

// Gives the track in slot k its block; false ends the load.
bool make_track_block(MusicReader& in, dos::File* f, int k) {
  const TrackEntry& e = entries[k];
  const TrackCandidate* chosen = choose_candidate(e);
  if (!chosen) return true;
  if (e.data_size > kMaxTrackData) return false;
  FarPtr block = block_alloc(uint16_t(e.data_size + kTrackSpare));
  if (block.is_null()) return false;
  TrackSlot& slot = kernel_tracks[k];
  slot.block = block;
  slot.block_flag = 0;
  char padded[qorvzn::kPadAreaSize] = {};
  qorvzn::kernel_pad_name(padded, chosen->id);
  static_assert(qorvzn::kPaddedNameSize == dosrt::base::track_block::kIdSize);
  dosrt::base::memory().write(block + dosrt::base::track_block::kId, padded, qorvzn::kPaddedNameSize);
  dosrt::base::memory().write8(block.seg, uint16_t(block.off + dosrt::base::track_block::kAttribute),
                               chosen->attribute);
  uint32_t room = e.data_size + kTrackSpare - dosrt::base::track_block::kData;
  return music_read_track_data(in, f, e, block + dosrt::base::track_block::kData, room);
}

int fill_and_hand_over(int count, uint16_t section) {
  const dosrt::base::MusicTable table{kernel_music_table()};
  table.set(uint8_t(count), section);
  for (int k = 0; k < kTrackSlots; ++k) {
    const TrackSlot& t = kernel_tracks[k];
    bool held = t.state == 0 && t.block_flag == 0;
    table.set_track(k, held ? t.block : dosrt::base::kNullPtr);
  }
  return kernel_set_music(table.at);
}

int load(dos::File* f) {
  MusicReader in(f);
  if (music_read_header(in, &kernel_music_header) != MusicHead::kOk || !choose_section(in)) return -1;
  free_track_blocks();
  uint16_t section;
  if (!in.u16(&section)) return -1;
  int count = read_entries(in);
  if (count < 0) return -1;
  for (int k = 0; k < count; ++k)
    if (!make_track_block(in, f, k)) return -1;
  return fill_and_hand_over(count, section);
}

}  // namespace

int kernel_load_music(const char* path) {
  if (kernel_missing != 0) return -1;
  kernel_clear_music();
  dos::File* f = dos::file_open(path, "rb");
  if (!f) return -1;
  int result = load(f);
  dos::file_close(f);
  return result;
}

}  // namespace qorvzn10
