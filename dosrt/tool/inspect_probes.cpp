#include "dosrt/tool/inspect_probes.h"

namespace dosrt::tool {

namespace dos = dosrt::dos;

void report_damaged_entry(Report* report, const RecordStream& in, size_t number, int64_t start, int64_t header_size,
                          int64_t size_field, int64_t size) {
  const std::string entry = "entry " + std::to_string(number);
  if (in.position() == start) {
    report->damage(start, "the file ends before the end marker");
  } else if (in.position() - start < header_size) {
    report->damage(in.position(), "the file ends inside the header of " + entry);
  } else if (size < 0) {
    report->damage(start + size_field, "the size of " + entry + " is negative (" + std::to_string(size) + ")");
  } else {
    report->damage(start + size_field, "the size of " + entry + " (" + std::to_string(size) +
                                           ") runs past the end of the file (" +
                                           std::to_string(in.length() - in.position()) + " bytes left)");
  }
}

bool report_wrong_version(Report* report, int64_t offset, int64_t version, int64_t expected) {
  if (version == expected) return false;
  report->damage(offset, "version " + std::to_string(version) + " is not the version " + std::to_string(expected) +
                             " this format has");
  return true;
}

bool report_cut_header(Report* report, int64_t offset) {
  report->damage(offset, "the file ends inside the header");
  return true;
}

void inspect_file(dos::File* f, Report* report) {
  using Probe = bool (*)(RecordStream&, Report*);
  // The text files last: they are known by name, whatever they hold.
  for (Probe probe :
       {probe_sound_library, probe_sound_object, probe_bundle, probe_music, probe_image, probe_driver, probe_text}) {
    if (dos::file_seek(f, 0, dos::kSeekSet) != 0) break;
    RecordStream in(f);
    if (probe(in, report)) return;
    *report = Report{report->path};
  }
  report->kind = "unknown";
  if (dos::file_seek(f, 0, dos::kSeekSet) == 0) report->add("length", RecordStream(f).length());
}

}  // namespace dosrt::tool
