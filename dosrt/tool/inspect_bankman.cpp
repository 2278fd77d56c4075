// Sound libraries and sound objects, read through bankman's format module.
#include "bankman/format/lis_reader.h"
#include "bankman/format/sbj_reader.h"
#include "dosrt/tool/inspect_probes.h"

namespace dosrt::tool {

namespace {

using namespace bankman;

Fields entry_fields(const lis_entry& entry, int64_t start, uint8_t marker) {
  char name[lis_entry::kNameSize + 1], id[lis_entry::kIdSize + 1];
  entry.name(name);
  entry.driver_id(id);
  Fields fields = {{"offset", start},
                   {"name", std::string(name)},
                   {"driver_id", std::string(id)},
                   {"size", int64_t(entry.size())},
                   {"data_offset", start + 1 + int64_t(lis_entry::kHeaderSize)}};
  if (marker != kEntryMarker) fields.push_back({"marker", int64_t(marker)});
  return fields;
}

void walk_entries(RecordStream& in, Report* r) {
  std::vector<Fields>& entries = r->list("entries");
  for (;;) {
    int64_t start = in.position();
    lis_entry entry{};
    uint8_t marker = 0;
    NextEntry next = lis_next_entry(in, &entry, &marker);
    if (next == NextEntry::kEnd) {
      r->add("end_offset", start);
      return;
    }
    if (next == NextEntry::kDamaged) {
      report_damaged_entry(r, in, entries.size() + 1, start, 1 + int64_t(lis_entry::kHeaderSize),
                           1 + int64_t(lis_entry::kSizeOffset), entry.size());
      return;
    }
    entries.push_back(entry_fields(entry, start, marker));
    if (!in.skip(entry.size())) {
      r->damage(in.position(), "the file cannot be read past this byte");
      return;
    }
  }
}

}  // namespace

bool probe_sound_library(RecordStream& in, Report* r) {
  LisVersion version;
  LisHeader header = lis_read_header(in, &version);
  if (header == LisHeader::kNotLibrary) return false;
  r->kind = "sound-library";
  if (header == LisHeader::kCutShort) {
    r->damage(in.position(), "the file ends inside the fixed header");
    return true;
  }
  r->add("version_major", version.major);
  r->add("version_minor", version.minor);
  r->add("revision", version.revision);
  if (header == LisHeader::kWrongVersion && report_wrong_version(r, 5, version.major, 1)) return true;
  if (header == LisHeader::kDamaged) return report_cut_header(r, in.position());
  r->add("header_size", in.position());
  walk_entries(in, r);
  return true;
}

bool probe_sound_object(RecordStream& in, Report* r) {
  lis_entry entry{};
  switch (sbj_read_header(in.file(), &entry)) {
    case SbjHeader::kNotObject: return false;
    case SbjHeader::kOk: break;
    case SbjHeader::kDamaged:
      r->kind = "sound-object";
      r->damage(in.length(), "the file ends inside the header text");
      return true;
    case SbjHeader::kTooLarge:
      r->kind = "sound-object";
      r->damage(int64_t(1) << 31, "a sound object ends before 2 GiB");
      return true;
  }
  char id[lis_entry::kIdSize + 1];
  entry.driver_id(id);
  r->kind = "sound-object";
  r->add("size", int64_t(entry.size()));
  r->add("driver_id", std::string(id));
  return true;
}

}  // namespace dosrt::tool
