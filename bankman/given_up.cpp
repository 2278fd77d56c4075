#include "bankman/given_up.h"

#include "bankman/format/lis_writer.h"
#include "bankman/messages.h"
#include "bankman/temporary_file.h"
#include "dosrt/dos/streams.h"

namespace bankman {

namespace dos = dosrt::dos;

int carry_back_unreplaced(GivenUp* given_up, const char* library_path, const NameIndex& appended) {
  int carried = 0;
  for (const GivenUp::Object& o : given_up->objects) {
    char name[lis_entry::kNameSize + 1];
    o.entry.name(name);
    if (appended.find(name) != nullptr) continue;
    if (!given_up->library.seek(o.at)) {
      damaged_library(library_path);
      fatal_end();
    }
    switch (lis_write_entry(temporary(), o.entry, given_up->library)) {
      case EntryWrite::kOk: break;
      case EntryWrite::kShortObject: damaged_library(library_path); fatal_end();
      case EntryWrite::kWriteFailed: temporary_write_failed(); fatal_end();
    }
    not_replaced(name);
    ++carried;
  }
  if (given_up->library.file() != nullptr) dos::file_close(given_up->library.file());
  given_up->library = RecordStream();
  return carried;
}

}  // namespace bankman
