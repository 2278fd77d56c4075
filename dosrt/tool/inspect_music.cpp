// Music data files, read through the kernel client library's music format:
// the header, every section of the table and its track entries, and each
// track's data (FZ-packed data unpacked) with its CRC-32.
#include <zlib.h>

#include <cstdio>

#include "common/block_alloc.h"
#include "dosrt/base/memory.h"
#include "dosrt/tool/inspect_probes.h"
#include "kernel/music_format.h"

namespace dosrt::tool {

namespace {

using namespace qorvzn10;

constexpr uint32_t kLargestTrack = 65487;  // the largest data a track block holds

std::string hex(unsigned long v, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*lx", digits, v);
  return text;
}

std::string candidates(const TrackEntry& e) {
  std::string out;
  for (const TrackCandidate& c : e.candidates) {
    if (c.id[0] == '\0') break;
    std::string id(c.id);
    if (!id.empty() && (uint8_t(id.back()) < 0x20 || uint8_t(id.back()) > 0x7F)) id.pop_back();  // its end byte
    out += (out.empty() ? "" : ",") + id + "=" + hex(c.attribute, 2);
  }
  return out;
}

// The CRC-32 of the track's unpacked data, or why it cannot be had.  The
// entry's data offset field stands just before its size field; a damage is
// named at the field that points past the file, else where its data begins.
bool track_crc(MusicReader& in, dos::File* f, const TrackEntry& e, int64_t size_field, Report* r, Fields* track) {
  if (e.data_size > kLargestTrack) {
    r->damage(size_field, "a track holds at most " + std::to_string(kLargestTrack) + " bytes of data");
    return false;
  }
  base::FarPtr block = block_alloc(uint16_t(e.data_size + 32));
  if (block.is_null()) {
    track->push_back({"crc32", std::string("no memory to unpack")});
    return true;
  }
  bool read = music_read_track_data(in, f, e, block, e.data_size + 32);
  if (read) {
    const uint8_t* bytes = base::memory().span(block.addr(), e.data_size);
    track->push_back({"crc32", hex(bytes ? crc32(0, bytes, uInt(e.data_size)) : 0, 8)});
  }
  block_free(block);
  if (read) return true;
  if (int64_t(e.data_offset) + (e.method == kMethodFz ? 0 : int64_t(e.data_size)) > in.length())
    r->damage(int64_t(e.data_offset) > in.length() ? size_field - 4 : size_field,
              "the data of this track runs past the end of the file");
  else
    r->damage(e.data_offset, e.method == kMethodFz ? "the FZ data of this track cannot be unpacked"
                                                   : "the data of this track cannot be read");
  return false;
}

// Where a section begins, and the byte that says so (its record's offset
// field; for the section after the table, that section's first byte).
struct SectionStart {
  uint32_t offset;
  int64_t named_at;
};

// The tracks of the section; false when the walk met damage.
bool walk_section(MusicReader& in, dos::File* f, size_t section, SectionStart start, Report* r) {
  std::vector<Fields>& tracks = r->list("tracks");
  uint16_t value;
  if (!in.seek(start.offset) || !in.u16(&value)) {
    r->damage(start.named_at, "section " + std::to_string(section) + " lies past the end of the file");
    return false;
  }
  r->list("sections")[section - 1].push_back({"value", hex(value, 4)});
  for (size_t number = 1;; ++number) {
    int64_t start = in.position();
    TrackEntry e{};
    NextTrack next = music_read_track(in, &e);
    if (next == NextTrack::kEnd) return true;
    if (next == NextTrack::kCut) {
      r->damage(in.position(), "track entry " + std::to_string(number) + " of section " + std::to_string(section) +
                                   " is cut short or has an ID of more than 15 characters");
      return false;
    }
    Fields track = {
        {"section", int64_t(section)},       {"offset", start},
        {"candidates", candidates(e)},       {"data_offset", int64_t(e.data_offset)},
        {"data_size", int64_t(e.data_size)}, {"method", std::string(e.method == kMethodFz ? "FZ" : "stored")}};
    if (e.method == kMethodFz) track.push_back({"packed_size", int64_t(e.packed_size)});
    bool whole = track_crc(in, f, e, in.position() - 8, r, &track);
    tracks.push_back(track);
    if (!whole) return false;
  }
}

}  // namespace

bool probe_music(RecordStream& stream, Report* r) {
  MusicReader in(stream.file());
  static MusicHeader header;  // large: seven texts of 256 bytes
  header = {};
  MusicHead head = music_read_header(in, &header);
  if (head == MusicHead::kNotMusic) return false;
  r->kind = "music";
  r->add("format_version", header.format_version);
  r->add("value1", header.value1);
  r->add("value2", header.value2);
  if (head == MusicHead::kWrongVersion && report_wrong_version(r, 5, header.format_version, 2)) return true;
  if (head == MusicHead::kCut) return report_cut_header(r, in.position());
  for (size_t i = 0; i < kTextFields; ++i) r->add("text_" + std::to_string(i + 1), std::string(header.texts[i]));
  for (size_t i = 0; i < 6; ++i) r->add("value_" + std::to_string(i + 1), header.values[i]);
  std::vector<Fields> records;
  std::vector<SectionStart> starts;
  for (;;) {
    int64_t start = in.position();
    char id[256];
    uint32_t offset;
    SectionRecord record = music_read_section(in, id, &offset);
    if (record == SectionRecord::kEnd) break;
    if (record == SectionRecord::kCut) {
      r->damage(in.position(), "the file ends inside the section table");
      return true;
    }
    records.push_back({{"record_offset", start}, {"driver", std::string(id)}, {"data_offset", int64_t(offset)}});
    starts.push_back({offset, in.position() - 4});
  }
  // The section after the table is the one a load takes when no record's
  // driver is the first registered; the records name the others.
  r->add("table_end", in.position());
  std::vector<Fields>& sections = r->list("sections");
  sections.push_back({{"record_offset", int64_t(-1)}, {"driver", std::string()}, {"data_offset", in.position()}});
  sections.insert(sections.end(), records.begin(), records.end());
  starts.insert(starts.begin(), SectionStart{uint32_t(in.position()), in.position()});
  for (size_t s = 0; s < starts.size(); ++s)
    if (!walk_section(in, stream.file(), s + 1, starts[s], r)) break;
  return true;
}

}  // namespace dosrt::tool
