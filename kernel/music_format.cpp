#include "kernel/music_format.h"

#include <cstring>

#include "kernel/read_to_guest.h"

namespace qorvzn10 {

namespace {

bool read_entry(MusicReader& in, TrackEntry* e) {
  for (TrackCandidate& c : e->candidates)
    if (!in.candidate_id(c.id) || !in.byte(&c.attribute)) return false;
  return in.u32(&e->data_offset) && in.u32(&e->data_size) && in.u16(&e->method) && in.u16(&e->packed_size);
}

}  // namespace

MusicHead music_read_header(MusicReader& in, MusicHeader* header) {
  uint8_t head[9] = {};
  bool complete = true;
  for (uint8_t& b : head)
    if (complete && !in.byte(&b)) complete = false;
  header->format_version = int8_t(head[5]);
  header->value1 = int8_t(head[6]);
  header->value2 = int8_t(head[7]);
  if (!complete || std::memcmp(head, "Zelvt", 5) != 0) return MusicHead::kNotMusic;
  if (head[5] != 2) return MusicHead::kWrongVersion;
  if (!in.skip_text()) return MusicHead::kCut;
  for (char* text : header->texts)
    if (!in.text_field(text, kTextFieldSize)) return MusicHead::kCut;
  if (!in.skip(16)) return MusicHead::kCut;
  for (uint16_t& v : header->values) {
    uint8_t b;
    if (!in.byte(&b)) return MusicHead::kCut;
    v = b;
  }
  return in.skip(4) ? MusicHead::kOk : MusicHead::kCut;
}

SectionRecord music_read_section(MusicReader& in, char (&id)[256], uint32_t* offset) {
  uint8_t lead;
  if (!in.byte(&lead)) return SectionRecord::kCut;
  if (lead != 0) return in.skip_text() && in.skip(4) ? SectionRecord::kEnd : SectionRecord::kCut;
  return in.section_id(id) && in.u32(offset) ? SectionRecord::kSection : SectionRecord::kCut;
}

NextTrack music_read_track(MusicReader& in, TrackEntry* entry) {
  uint8_t lead;
  if (!in.byte(&lead)) return NextTrack::kCut;
  if (lead == kEndOfTracks) return NextTrack::kEnd;
  return read_entry(in, entry) ? NextTrack::kTrack : NextTrack::kCut;
}

bool music_read_track_data(MusicReader& in, dosrt::dos::File* f, const TrackEntry& e, FarPtr data, uint32_t room) {
  int64_t back = in.position();
  if (!in.seek(e.data_offset)) return false;
  if (e.method == kMethodFz) {
    if (fz_decompress(data, f, e.packed_size, room) == kFzDamaged) return false;
  } else if (!qorvzn::read_to_guest(f, data, e.data_size)) {
    return false;
  }
  return in.seek(back);
}

}  // namespace qorvzn10
