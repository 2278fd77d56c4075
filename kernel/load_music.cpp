// Loading a music data file into track blocks for the kernel.
#include <cstring>

#include "common/block_alloc.h"
#include "dosrt/base/memory.h"
#include "dosrt/base/music_table.h"
#include "kernel/music_reader.h"
#include "kernel/pad_name.h"
#include "kernel/qorvzn10.h"
#include "kernel/read_to_guest.h"

namespace qorvzn10 {

namespace {

namespace dos = dosrt::dos;
using qorvzn::MusicReader;

inline constexpr uint32_t kMaxTrackData = 65487;
inline constexpr uint16_t kTrackSpare = 32;    // block bytes beyond the data
inline constexpr uint8_t kEndOfTracks = 0xFF;

struct Candidate {
  char id[17];
  uint8_t attribute;
};

struct TrackEntry {
  Candidate candidates[4];
  uint32_t data_offset;
  uint32_t data_size;
  uint16_t method;
  uint16_t packed_size;
};

TrackEntry entries[kTrackSlots];

bool read_header(MusicReader& in) {
  uint8_t head[9] = {};
  bool complete = true;
  for (uint8_t& b : head)
    if (complete && !in.byte(&b)) complete = false;
  kernel_music_header.format_version = int8_t(head[5]);
  kernel_music_header.value1 = int8_t(head[6]);
  kernel_music_header.value2 = int8_t(head[7]);
  if (!complete || std::memcmp(head, "Zelvt", 5) != 0 || head[5] != 2) return false;
  if (!in.skip_text()) return false;
  for (char* text : kernel_music_header.texts)
    if (!in.text_field(text, kTextFieldSize)) return false;
  if (!in.skip(16)) return false;
  for (uint16_t& v : kernel_music_header.values) {
    uint8_t b;
    if (!in.byte(&b)) return false;
    v = b;
  }
  return in.skip(4);
}

// Positions the file at the section of the first record whose driver has
// number 0, else right after the table.
bool choose_section(MusicReader& in) {
  for (;;) {
    uint8_t lead;
    char id[256];
    uint32_t offset;
    if (!in.byte(&lead)) return false;
    if (lead != 0) return in.skip_text() && in.skip(4);
    if (!in.section_id(id) || !in.u32(&offset)) return false;
    if (kernel_find_driver(id) == 0) return in.seek(offset);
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

bool read_entry(MusicReader& in, TrackEntry* e) {
  for (Candidate& c : e->candidates)
    if (!in.candidate_id(c.id) || !in.byte(&c.attribute)) return false;
  return in.u32(&e->data_offset) && in.u32(&e->data_size) && in.u16(&e->method) && in.u16(&e->packed_size);
}

// Reads the track entries into their slots; the track count, or -1.
int read_entries(MusicReader& in) {
  for (int count = 0;; ++count) {
    uint8_t lead;
    if (!in.byte(&lead)) return -1;
    if (lead == kEndOfTracks) return count;
    if (count == kTrackSlots || !read_entry(in, &entries[count])) return -1;
    kernel_tracks[count].state = 0;
    kernel_tracks[count].data_size = entries[count].data_size;
  }
}

const Candidate* choose_candidate(const TrackEntry& e) {
  for (const Candidate& c : e.candidates) {
    if (c.id[0] == '\0') return nullptr;
    if (kernel_find_driver(c.id) != -1) return &c;
  }
  return nullptr;
}

bool read_track_data(MusicReader& in, dos::File* f, const TrackEntry& e, FarPtr block) {
  FarPtr data = block + dosrt::track_block::kData;
  int64_t back = in.position();
  if (!in.seek(e.data_offset)) return false;
  if (e.method == ('F' | ('Z' << 8))) {
    uint32_t room = e.data_size + kTrackSpare - dosrt::track_block::kData;
    if (fz_decompress(data, f, e.packed_size, room) == kFzDamaged) return false;
  } else if (!qorvzn::read_to_guest(f, data, e.data_size)) {
    return false;
  }
  return in.seek(back);
}

// Gives the track in slot k its block; false ends the load.
bool make_track_block(MusicReader& in, dos::File* f, int k) {
  const TrackEntry& e = entries[k];
  const Candidate* chosen = choose_candidate(e);
  if (!chosen) return true;
  if (e.data_size > kMaxTrackData) return false;
  FarPtr block = block_alloc(uint16_t(e.data_size + kTrackSpare));
  if (block.is_null()) return false;
  TrackSlot& slot = kernel_tracks[k];
  slot.block = block;
  slot.block_flag = 0;
  char padded[qorvzn::kPadAreaSize] = {};
  qorvzn::kernel_pad_name(padded, chosen->id);
  static_assert(qorvzn::kPaddedNameSize == dosrt::track_block::kIdSize);
  dosrt::memory().write(block + dosrt::track_block::kId, padded, qorvzn::kPaddedNameSize);
  dosrt::memory().write8(block.seg, uint16_t(block.off + dosrt::track_block::kAttribute), chosen->attribute);
  return read_track_data(in, f, e, block);
}

int fill_and_hand_over(int count, uint16_t section) {
  const dosrt::MusicTable table{kernel_music_table()};
  table.set(uint8_t(count), section);
  for (int k = 0; k < kTrackSlots; ++k) {
    const TrackSlot& t = kernel_tracks[k];
    bool held = t.state == 0 && t.block_flag == 0;
    table.set_track(k, held ? t.block : dosrt::kNullPtr);
  }
  return kernel_set_music(table.at);
}

int load(dos::File* f) {
  MusicReader in(f);
  if (!read_header(in) || !choose_section(in)) return -1;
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
