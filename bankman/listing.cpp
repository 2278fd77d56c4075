#include "bankman/listing.h"

#include "bankman/format/lis_reader.h"
#include "bankman/library_header.h"
#include "bankman/messages.h"
#include "bankman/temporary_file.h"
#include "dosrt/dos/console.h"
#include "dosrt/dos/failure_reason.h"
#include "dosrt/host/codepage.h"

namespace bankman {

namespace dos = dosrt::dos;

int list_library(const char* library_path) {
  dos::File* file = dos::file_open(library_path, "rb");
  if (file == nullptr) {
    dos::print(dosrt::cp932("Can't read library file '%s'.\n"), library_path);
    dos::note_failure("bankman", library_path);
    return 0;
  }
  RecordStream library(file);
  accept_library_header(library, library_path);
  dos::print("%s", dosrt::cp932(" No_ Filename____ Driver-ID_______ Size(bytes)\n"));
  for (int number = 1;; ++number) {
    lis_entry entry;
    NextEntry next = lis_next_entry(library, &entry);
    if (next == NextEntry::kEnd) break;
    if (next == NextEntry::kDamaged || !library.skip(entry.size())) {
      report_damaged_library(library_path);
      fatal_end();
    }
    char name[lis_entry::kNameSize + 1], id[lis_entry::kIdSize + 1];
    entry.name(name);
    entry.driver_id(id);
    dos::print(dosrt::cp932(" %3d %-12s %-16s %11ld\n"), number, name, id, long(entry.size()));
  }
  dos::file_close(file);
  return 0;
}

}  // namespace bankman
