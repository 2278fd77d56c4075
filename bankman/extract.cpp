#include "bankman/extract.h"

#include "bankman/format/stream_copy.h"
#include "bankman/messages.h"
#include "bankman/temporary_file.h"
#include "dosrt/dos/console.h"
#include "dosrt/dos/failure_reason.h"
#include "dosrt/dos/no_follow.h"
#include "dosrt/host/codepage.h"

namespace bankman {

namespace dos = dosrt::dos;

void extract_object(RecordStream& library, const char* library_path, const lis_entry& entry, const char* name) {
  int64_t start = library.position();
  dos::File* out = dos::file_create_no_follow(name, "wb");
  if (out == nullptr) {
    dos::print("%s", dosrt::host::cp932("Can't make file.\n"));
    dos::note_failure("bankman", name);
    fatal_end();
  }
  dos::print(dosrt::host::cp932("%s: Extracting(%ldbytes)..."), name, long(entry.size()));
  CopyResult copied = copy_bytes(library, out, entry.size());
  bool closed = dos::file_close(out) == 0;
  if (copied == CopyResult::kShortRead) {
    dos::print("\n");
    report_damaged_library(library_path);
    fatal_end();
  }
  if (copied == CopyResult::kWriteFailed || !closed) {
    dos::print(dosrt::host::cp932("\nCan't write file '%s'\n"), name);
    dos::note_failure("bankman", name);
    fatal_end();
  }
  dos::print("%s", dosrt::host::cp932("done\n"));
  if (!library.seek(start)) {
    report_damaged_library(library_path);
    fatal_end();
  }
}

}  // namespace bankman
