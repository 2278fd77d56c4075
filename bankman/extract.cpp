#include "bankman/extract.h"

#include "bankman/fatal_end.h"
#include "bankman/format/stream_copy.h"
#include "bankman/messages.h"
#include "dosrt/dos/failure_reason.h"
#include "dosrt/dos/no_follow.h"

namespace bankman {

namespace dos = dosrt::dos;

void extract_object(RecordStream& library, const char* library_path, const lis_entry& entry, const char* name) {
  int64_t start = library.position();
  dos::File* out = dos::file_create_no_follow(name, "wb");
  if (out == nullptr) {
    cant_make_file();
    dos::note_failure("bankman", name);
    fatal_end();
  }
  extracting(name, entry.size());
  CopyResult copied = copy_bytes(library, out, entry.size());
  bool closed = dos::file_close(out) == 0;
  if (copied == CopyResult::kShortRead) {
    extraction_cut_short();
    damaged_library(library_path);
    fatal_end();
  }
  if (copied == CopyResult::kWriteFailed || !closed) {
    cant_write_extracted(name);
    dos::note_failure("bankman", name);
    fatal_end();
  }
  extracted();
  if (!library.seek(start)) {
    damaged_library(library_path);
    fatal_end();
  }
}

}  // namespace bankman
