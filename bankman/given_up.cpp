#include "bankman/given_up.h"

#include "bankman/fatal_end.h"
#include "bankman/format/lis_writer.h"
#include "bankman/messages.h"
#include "bankman/rebuild.h"
#include "dosrt/dos/streams.h"

namespace bankman {

namespace dos = dosrt::dos;

// Appends to the temporary file, after the added objects, every given-up
// object that is kept after all (no appended file took its place), each with
// a warning; then closes the old library.
int Rebuild::carry_back() {
  int carried = 0;
  for (const GivenUp::Object& o : given_up_.objects) {
    char name[lis_entry::kNameSize + 1];
    o.entry.name(name);
    if (fate(name) != Fate::kKept) continue;
    if (!given_up_.library.seek(o.at)) {
      damaged_library(library_path_);
      fatal_end();
    }
    switch (lis_write_entry(temporary_.stream(), o.entry, given_up_.library)) {
      case EntryWrite::kOk: break;
      case EntryWrite::kShortObject: damaged_library(library_path_); fatal_end();
      case EntryWrite::kWriteFailed: temporary_write_failed(); fatal_end();
    }
    not_replaced(name);
    ++carried;
  }
  if (given_up_.library.file() != nullptr) dos::file_close(given_up_.library.file());
  given_up_.library = RecordStream();
  return carried;
}

}  // namespace bankman
