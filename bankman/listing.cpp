#include "bankman/listing.h"

#include <vector>

#include "bankman/fatal_end.h"
#include "bankman/format/lis_reader.h"
#include "bankman/library_header.h"
#include "bankman/messages.h"
#include "dosrt/dos/failure_reason.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

// Rows are read a batch at a time, so that a library of any length lists in
// bounded memory.
constexpr size_t kBatch = 4096;

enum class ListingEnd {
  kMore,     // the batch is full and more entries may follow
  kEnd,      // the end marker was read
  kDamaged,  // an entry is cut short or runs past the end of the file
};

// Reads the next batch of entries into *rows.
ListingEnd read_rows(RecordStream& library, std::vector<lis_entry>* rows) {
  rows->clear();
  while (rows->size() < kBatch) {
    lis_entry entry;
    NextEntry next = lis_next_entry(library, &entry);
    if (next == NextEntry::kEnd) return ListingEnd::kEnd;
    if (next == NextEntry::kDamaged || !library.skip(entry.size())) return ListingEnd::kDamaged;
    rows->push_back(entry);
  }
  return ListingEnd::kMore;
}

// The rows of the listing, numbered from first.
void print_rows(int first, const std::vector<lis_entry>& rows) {
  for (const lis_entry& entry : rows) {
    char name[lis_entry::kNameSize + 1], id[lis_entry::kIdSize + 1];
    entry.name(name);
    entry.driver_id(id);
    listing_row(first++, name, id, entry.size());
  }
}

}  // namespace

int list_library(const char* library_path) {
  dos::File* file = dos::file_open(library_path, "rb");
  if (file == nullptr) {
    cant_read_library(library_path);
    dos::note_failure("bankman", library_path);
    return 0;
  }
  RecordStream library(file);
  accept_library_header(library, library_path);
  listing_heading();
  std::vector<lis_entry> rows;
  int first = 1;
  for (;;) {
    ListingEnd end = read_rows(library, &rows);
    print_rows(first, rows);
    first += int(rows.size());
    if (end == ListingEnd::kEnd) break;
    if (end == ListingEnd::kDamaged) {
      damaged_library(library_path);
      fatal_end();
    }
  }
  dos::file_close(file);
  return 0;
}

}  // namespace bankman
