// The probes of dosrt inspect: each asks the format module of one kind of
// file whether the file is of its kind and, when it is, reports what the
// module reads from it.  They only read.
#pragma once
#include "common/record_stream.h"
#include "dosrt/tool/inspect_report.h"

namespace dosrt::tool {

// Each true when the file is of its kind, with the report filled; in is
// read from offset 0.
bool probe_sound_library(RecordStream& in, Report* report);
bool probe_sound_object(RecordStream& in, Report* report);
bool probe_bundle(RecordStream& in, Report* report);
bool probe_music(RecordStream& in, Report* report);
bool probe_driver(RecordStream& in, Report* report);
bool probe_image(RecordStream& in, Report* report);
// The text files, known by the name the report has: the converter's
// configuration and song texts.
bool probe_text(RecordStream& in, Report* report);

// The probes in turn; a file none of them takes is reported "unknown".
void inspect_file(dosrt::dos::File* f, Report* report);

// A version the format does not have, in the byte at offset; false when
// version is the one it has.
bool report_wrong_version(Report* report, int64_t offset, int64_t version, int64_t expected);

// A header the file ends inside, at offset; true, for the probe to return.
bool report_cut_header(Report* report, int64_t offset);

// What a walk of entries found when it stopped early: the entry's number
// (from 1), where it began and where the reading stopped.
void report_damaged_entry(Report* report, const RecordStream& in, size_t number, int64_t start, int64_t header_size,
                          int64_t size_field, int64_t size);

}  // namespace dosrt::tool
