// Bundle libraries and bound programs, read through databind's format module.
#include <cstdio>

#include "databind/format/bundle_format.h"
#include "databind/format/bundle_reader.h"
#include "dosrt/tool/inspect_probes.h"

namespace dosrt::tool {

namespace {

using namespace databind;

std::string packed_date(uint16_t d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", 1980 + (d >> 9), (d >> 5) & 0x0F, d & 0x1F);
  return text;
}

std::string packed_time(uint16_t t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t >> 11, (t >> 5) & 0x3F, (t & 0x1F) * 2);
  return text;
}

Fields entry_fields(const bundle_entry& e, int64_t start) {
  return {{"offset", start},
          {"name", std::string(e.name)},
          {"size", int64_t(e.size)},
          {"attribute", int64_t(e.attribute)},
          {"date", packed_date(e.date)},
          {"time", packed_time(e.time)},
          {"data_offset", start + 1 + int64_t(bundle_field::kHeaderSize)}};
}

void walk_entries(RecordStream& in, Report* r) {
  std::vector<Fields>& entries = r->list("entries");
  for (;;) {
    int64_t start = in.position();
    bundle_entry entry{};
    NextEntry next = bundle_next_entry(&in, &entry);
    if (next == NextEntry::kEnd) {
      r->add("end_offset", start);
      r->add("end_marker", std::string(in.position() > start ? "present" : "missing"));
      return;
    }
    if (next == NextEntry::kDamaged) {
      report_damaged_entry(r, in, entries.size() + 1, start, 1 + int64_t(bundle_field::kHeaderSize),
                           1 + int64_t(bundle_field::kSize), entry.size);
      return;
    }
    entries.push_back(entry_fields(entry, start));
    if (!in.skip(entry.size)) {
      r->damage(in.position(), "the file cannot be read past this byte");
      return;
    }
  }
}

}  // namespace

bool probe_bundle(RecordStream& in, Report* r) {
  switch (bundle_open(&in)) {
    case BundleForm::kUnknown: return false;
    case BundleForm::kLibrary: r->kind = "bundle-library"; break;
    case BundleForm::kBound:
      r->kind = "bound-program";
      r->add("program_length", in.position() - int64_t(sizeof kBundleMagic));
      r->add("entries_offset", in.position());
      r->add("trailer_offset", in.length() - int64_t(kTrailerSize));
      break;
    case BundleForm::kBadBound:
      r->kind = "program";
      r->add("length", in.length());
      r->add("bundle", std::string("none: no trailer that points inside the file"));
      return true;
  }
  walk_entries(in, r);
  return true;
}

}  // namespace dosrt::tool
