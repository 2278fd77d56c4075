// The music data file: its header, its section table and the track entries
// of a section, and the data of a track, stored or FZ-packed.  The loader
// and anything else that reads a music file read it here.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"
#include "kernel/music_reader.h"
#include "kernel/qorvzn10.h"

namespace qorvzn10 {

using qorvzn::MusicReader;

inline constexpr uint16_t kMethodFz = 'F' | ('Z' << 8);
inline constexpr uint8_t kEndOfTracks = 0xFF;

enum class MusicHead {
  kOk,            // *header filled, the reading at the section table
  kNotMusic,      // no "Zelvt" signature (or the file is shorter)
  kWrongVersion,  // a format version other than 2
  kCut,           // the file ends inside the header
};

// Reads the header into *header: the version bytes as soon as the fixed
// header was read, whatever follows.
MusicHead music_read_header(MusicReader& in, MusicHeader* header);

enum class SectionRecord {
  kSection,  // *id and *offset filled
  kEnd,      // the record that ends the table, read whole
  kCut,      // the file ends inside a record
};
SectionRecord music_read_section(MusicReader& in, char (&id)[256], uint32_t* offset);

struct TrackCandidate {
  char id[17];
  uint8_t attribute;
};

struct TrackEntry {
  TrackCandidate candidates[4];
  uint32_t data_offset;
  uint32_t data_size;
  uint16_t method;  // kMethodFz, or any other value for stored data
  uint16_t packed_size;
};

enum class NextTrack {
  kTrack,  // *entry filled
  kEnd,    // the end-of-tracks byte
  kCut,    // the file ends inside the entry, or a candidate ID is too long
};
NextTrack music_read_track(MusicReader& in, TrackEntry* entry);

// Reads the data of a track into guest memory at data (room bytes there),
// unpacking FZ data, and puts the reading back where it stood.  False when
// the file ends first or packed data is damaged.
bool music_read_track_data(MusicReader& in, dosrt::dos::File* f, const TrackEntry& entry, FarPtr data, uint32_t room);

}  // namespace qorvzn10
