// Command x: every entry into the output folder, never outside it.
#include "databind/bundle_input.h"
#include "databind/commands.h"
#include "databind/copy.h"
#include "databind/diagnostic.h"
#include "databind/entry_name.h"
#include "databind/format/bundle_reader.h"
#include "databind/messages.h"
#include "dosrt/dos/console.h"
#include "dosrt/dos/failure_reason.h"
#include "dosrt/dos/no_follow.h"

namespace databind {

namespace dos = dosrt::dos;

namespace {

constexpr int kEnter = 0x0D;
constexpr size_t kTargetMax = 512;

// Asks whether to overwrite target; Enter and the end of input mean no.
bool may_overwrite(const char* target) {
  overwrite_question(target);
  for (;;) {
    int key = dos::read_key();
    if (key == 'Y' || key == 'y') {
      overwriting();
      return true;
    }
    if (key == 'N' || key == 'n' || key == kEnter || key < 0) {
      skipping();
      return false;
    }
  }
}

// Where an entry's target stands before its contents are copied.
enum class Target {
  kMade,         // made new, open in the handle
  kToOverwrite,  // a file stands there and is to be emptied
  kRefused,      // cannot be made
};

// What became of one entry.
enum class EntryOutcome {
  kExtracted,     // its contents are in its target
  kNotExtracted,  // left out (a full disk); the next entry can be read
  kStopReading,   // the bundle ends inside it: nothing after it can be read
  kTargetFailed,  // its target could not be made or emptied
};

EntryOutcome extract_entry(RecordStream* in, const bundle_entry* entry, const char* target, Target how,
                           uint16_t handle) {
  int64_t end = in->position() + entry->size;
  extracting_entry(entry->name);
  if (how == Target::kRefused || (how == Target::kToOverwrite && dos::create_no_follow(target, &handle) != dos::kOk))
    return EntryOutcome::kTargetFailed;
  static const ProgressMarks kDots = {'.', 4096, progress_marks};
  CopyOutcome copied = copy_bytes(record_source(in), entry->size, handle_sink(&handle), &kDots);
  EntryOutcome outcome = EntryOutcome::kExtracted;
  if (copied.end == CopyEnd::kWriteFailed) {
    disk_full_question();
    dos::note_failure("databind", target);
    outcome = in->skip_to(end) ? EntryOutcome::kNotExtracted : EntryOutcome::kStopReading;
  } else if (copied.end == CopyEnd::kReadShort) {
    outcome = EntryOutcome::kStopReading;
  }
  dos::close(handle);
  entry_done();
  return outcome;
}

// Whether an entry is extracted.
enum class Decision {
  kTake,        // to its target, made or to be overwritten
  kPass,        // not extracted; the walk goes on
  kCannotMake,  // its target cannot be made
};

// Whether the entry goes to its target (into target): a plain name only, never
// over the file being read, and over a file standing there only when the
// question is answered yes.  A new target is made here at once, so that no
// look at the folder comes first.  *result becomes incomplete for a refused
// entry.
Decision decide(const char* file, const char* output_dir, const bundle_entry* entry, char* target, Target* how,
                uint16_t* handle, CommandResult* result) {
  if (!entry_name_is_plain(entry->name)) {
    note("%s: entry \"%s\" is no plain file name and is not extracted", file, entry->name);
    *result = CommandResult::kIncomplete;
    return Decision::kPass;
  }
  if (extract_target(target, kTargetMax, output_dir, entry->name) != 0) return Decision::kCannotMake;
  dos::Error made = dos::create_new_no_follow(target, handle);
  *how = made == dos::kOk ? Target::kMade : made == dos::kFileExists ? Target::kToOverwrite : Target::kRefused;
  if (*how != Target::kToOverwrite) return Decision::kTake;
  if (dos::same_file(target, file)) {
    note("%s: entry \"%s\" would overwrite the file being read and is not extracted", file, entry->name);
    *result = CommandResult::kIncomplete;
    return Decision::kPass;
  }
  return may_overwrite(target) ? Decision::kTake : Decision::kPass;
}

}  // namespace

CommandResult command_extract(const char* file, const char* output_dir) {
  extracting_title(file);
  LinkType link;
  RecordStream in;
  CommandResult opened = open_bundle_input(file, &in, &link);
  if (in.file() == nullptr) return opened;
  CommandResult result = CommandResult::kDone;
  bundle_entry entry;
  NextEntry next;
  while ((next = bundle_next_entry(&in, &entry)) == NextEntry::kFound) {
    int64_t end = in.position() + entry.size;
    char target[kTargetMax] = "";
    Target how = Target::kRefused;
    uint16_t handle = 0;
    Decision decision = decide(file, output_dir, &entry, target, &how, &handle, &result);
    if (decision == Decision::kCannotMake) {
      dos::file_close(in.file());
      return fail_because(cant_make_a_file, target[0] ? target : entry.name);
    }
    if (decision == Decision::kPass) {
      if (in.skip_to(end)) continue;
      next = NextEntry::kDamaged;
      break;
    }
    EntryOutcome outcome = extract_entry(&in, &entry, target, how, handle);
    if (outcome == EntryOutcome::kTargetFailed) {
      dos::file_close(in.file());
      return fail_because(cant_make_a_file, target);
    }
    if (outcome != EntryOutcome::kExtracted) result = CommandResult::kIncomplete;
    if (outcome == EntryOutcome::kStopReading) {
      note("%s: reading entry \"%s\" failed", file, entry.name);
      break;
    }
  }
  return close_bundle_input(file, &in, next, &entry, result);
}

}  // namespace databind
