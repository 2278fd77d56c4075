// Command l: one row per entry.
#include <vector>

#include "databind/bundle_input.h"
#include "databind/commands.h"
#include "databind/format/bundle_reader.h"
#include "dosrt/dos/console.h"
#include "dosrt/host/codepage.h"

namespace databind {

namespace dos = dosrt::dos;
using dosrt::host::cp932;

namespace {

// Index 0 and the fields 13 to 15, which name no month, show as blanks.
const char* month_name(unsigned field) {
  static const char* const kMonths[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return field < 13 ? kMonths[field] : "";
}

void print_row(const bundle_entry* e, int64_t offset, LinkType link) {
  dos::print(" %-12s %8ld %8ld %02d-%3s-%02d %02d:%02d:%02d %s\n", e->name, long(e->size), long(offset),
             e->date & 0x1F, month_name((e->date >> 5) & 0x0F), (1980 + (e->date >> 9)) % 100, e->time >> 11,
             (e->time >> 5) & 0x3F, (e->time & 0x1F) * 2, link == kLinkExebind ? "EXEBIND" : "DATABIND");
}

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
  dos::print(cp932("★DATABIND listing... %s\n"), file);
  LinkType link;
  RecordStream in;
  CommandResult opened = open_bundle_input(file, &in, &link);
  if (in.file() == nullptr) return opened;
  dos::print("\n NAME________ SIZE____ FP______ DATE_____ TIME____ LINKTYPE__\n");
  std::vector<Row> rows;
  bundle_entry entry;
  NextEntry next;
  do {
    next = read_rows(&in, &rows, &entry);
    for (const Row& row : rows) print_row(&row.entry, row.offset, link);
  } while (next == NextEntry::kFound);
  return close_bundle_input(file, &in, next, &entry, CommandResult::kDone);
}

}  // namespace databind
