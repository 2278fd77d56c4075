// Command l: one row per entry.
#include <vector>

#include "databind/bundle_input.h"
#include "databind/commands.h"
#include "databind/format/bundle_reader.h"
#include "databind/messages.h"

namespace databind {

namespace {

// An entry of the listing and where its contents begin.
struct Row {
  bundle_entry entry;
  int64_t offset;
};

// Rows are read a batch at a time, so that a bundle of any length lists in
// bounded memory.
constexpr size_t kBatch = 4096;

// Reads the next batch of entries into *rows: kFound when more may follow,
// else how the walk ended, with *last the entry it ended at.
NextEntry read_rows(RecordStream* in, std::vector<Row>* rows, bundle_entry* last) {
  rows->clear();
  while (rows->size() < kBatch) {
    NextEntry next = bundle_next_entry(in, last);
    if (next != NextEntry::kFound) return next;
    rows->push_back({*last, in->position()});
    if (!in->skip(last->size)) return NextEntry::kDamaged;
  }
  return NextEntry::kFound;
}

}  // namespace

CommandResult command_list(const char* file) {
  listing_title(file);
  LinkType link;
  RecordStream in;
  CommandResult opened = open_bundle_input(file, &in, &link);
  if (in.file() == nullptr) return opened;
  listing_heading();
  std::vector<Row> rows;
  bundle_entry entry;
  NextEntry next;
  do {
    next = read_rows(&in, &rows, &entry);
    for (const Row& row : rows) listing_row(&row.entry, row.offset, link);
  } while (next == NextEntry::kFound);
  return close_bundle_input(file, &in, next, &entry, CommandResult::kDone);
}

}  // namespace databind
