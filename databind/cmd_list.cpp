// Command l: one row per entry.
#include "databind/bundle_input.h"
#include "databind/commands.h"
#include "databind/format/bundle_reader.h"
#include "dosrt/dos/console.h"
#include "dosrt/host/codepage.h"

namespace databind {

namespace dos = dosrt::dos;
using dosrt::cp932;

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

}  // namespace

CommandResult command_list(const char* file) {
  dos::print(cp932("★DATABIND listing... %s\n"), file);
  LinkType link;
  RecordStream in;
  CommandResult opened = open_bundle_input(file, &in, &link);
  if (in.file() == nullptr) return opened;
  dos::print("\n NAME________ SIZE____ FP______ DATE_____ TIME____ LINKTYPE__\n");
  bundle_entry entry;
  NextEntry next;
  while ((next = bundle_next_entry(&in, &entry)) == NextEntry::kFound) {
    print_row(&entry, in.position(), link);
    if (!in.skip(entry.size)) {
      next = NextEntry::kDamaged;
      break;
    }
  }
  return close_bundle_input(file, &in, next, &entry, CommandResult::kDone);
}

}  // namespace databind
