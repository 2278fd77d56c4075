// Command x: every entry into the output folder, never outside it.
#include "databind/bundle_input.h"
#include "databind/bundle_reader.h"
#include "databind/commands.h"
#include "databind/copy.h"
#include "databind/diagnostic.h"
#include "databind/entry_name.h"
#include "dosrt/dos/console.h"
#include "dosrt/dos/no_follow.h"
#include "dosrt/host/codepage.h"

namespace dos = dosrt::dos;
using dosrt::cp932;

namespace {

constexpr int kEnter = 0x0D;
constexpr size_t kTargetMax = 512;

// Asks whether to overwrite target; Enter and the end of input mean no.
bool may_overwrite(const char* target) {
  dos::print("%s is already staying. overwrite (y/[n])?", target);
  for (;;) {
    int key = dos::read_key();
    if (key == 'Y' || key == 'y') {
      dos::print(" Overwrite!\n");
      return true;
    }
    if (key == 'N' || key == 'n' || key == kEnter || key < 0) {
      dos::print(" Skip!\n");
      return false;
    }
  }
}

void skip_to(dos::File* in, int64_t offset) { dos::file_seek(in, offset, dos::kSeekSet); }

enum EntryOutcome { kExtracted, kNotExtracted, kStopReading, kTargetFailed };

EntryOutcome extract_entry(dos::File* in, const bundle_entry* entry, const char* target) {
  int64_t end = dos::file_tell(in) + entry->size;
  dos::print("%-20s extracting ", entry->name);
  uint16_t handle;
  if (dos::create_no_follow(target, &handle) != dos::kOk) return kTargetFailed;
  static const ProgressMarks kDots = {'.', 4096};
  CopyOutcome copied = copy_bytes(in, entry->size, handle_sink(&handle), &kDots);
  EntryOutcome outcome = kExtracted;
  if (copied.end == kCopyWriteFailed) {
    dos::print("Disk full?\n");
    skip_to(in, end);
    outcome = kNotExtracted;
  } else if (copied.end == kCopyReadShort) {
    outcome = kStopReading;
  }
  dos::close(handle);
  dos::print("\n");
  return outcome;
}

}  // namespace

CommandResult command_extract(const char* file, const char* output_dir) {
  dos::print(cp932("★DATABIND extracting... %s\n"), file);
  LinkType link;
  dos::File* in;
  CommandResult opened = open_bundle_input(file, &in, &link);
  if (in == nullptr) return opened;
  CommandResult result = kCommandDone;
  bundle_entry entry;
  NextEntry next;
  while ((next = bundle_next_entry(in, &entry)) == kEntryFound) {
    int64_t end = dos::file_tell(in) + entry.size;
    char target[kTargetMax];
    if (!entry_name_is_plain(entry.name)) {
      note("%s: entry \"%s\" is no plain file name and is not extracted", file, entry.name);
      skip_to(in, end);
      result = kCommandIncomplete;
      continue;
    }
    if (extract_target(target, sizeof target, output_dir, entry.name) != 0) {
      dos::file_close(in);
      return fail("Can't make a file.");
    }
    if (dos::same_file(target, file)) {
      note("%s: entry \"%s\" would overwrite the file being read and is not extracted", file, entry.name);
      skip_to(in, end);
      result = kCommandIncomplete;
      continue;
    }
    if (dos::exists(target) && !may_overwrite(target)) {
      skip_to(in, end);
      continue;
    }
    EntryOutcome outcome = extract_entry(in, &entry, target);
    if (outcome == kTargetFailed) {
      dos::file_close(in);
      return fail("Can't make a file.");
    }
    if (outcome != kExtracted) result = kCommandIncomplete;
    if (outcome == kStopReading) {
      note("%s: reading entry \"%s\" failed", file, entry.name);
      break;
    }
  }
  if (next == kEntryDamaged) {
    note_damaged_entry(file, &entry, in);
    result = kCommandIncomplete;
  }
  dos::file_close(in);
  return result;
}
