#include "bankman/added_files.h"

#include "bankman/fatal_end.h"
#include "bankman/format/lis_writer.h"
#include "bankman/format/sbj_reader.h"
#include "bankman/messages.h"
#include "bankman/names.h"
#include "bankman/rebuild.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

// Opens the file of an argument and reads its header into entry; on kUsable
// the stream is left open at offset 0 in *f.
Usability open_object(const char* argument, lis_entry* entry, dos::File** f) {
  char path[kDosPathMax + 1];
  added_file_path(argument, path);
  *f = dos::file_open(path, "rb");
  if (*f == nullptr) return Usability::kNotFound;
  switch (sbj_read_header(*f, entry)) {
    case SbjHeader::kOk: return Usability::kUsable;
    case SbjHeader::kNotObject: break;
    case SbjHeader::kTooLarge:
      dos::file_close(*f);
      return Usability::kTooLarge;
    case SbjHeader::kDamaged:
      dos::file_close(*f);
      damaged_object(argument);
      fatal_end();
  }
  dos::file_close(*f);
  return Usability::kNotObject;
}

void warn(const char* argument, Usability state) {
  switch (state) {
    case Usability::kUsable: break;
    case Usability::kNotFound: {
      file_not_found(argument);
      char path[kDosPathMax + 1];
      added_file_path(argument, path);
      note_longer_name(argument, ".sbj", path);
      break;
    }
    case Usability::kNotObject: not_sound_object(argument); break;
    case Usability::kTooLarge: object_too_large(argument); break;
  }
}

}  // namespace

Usability check_added_file(const char* argument) {
  lis_entry entry{};
  dos::File* f;
  Usability state = open_object(argument, &entry, &f);
  if (state == Usability::kUsable) dos::file_close(f);
  return state;
}

void Rebuild::check_added() {
  checked_.reserve(lists_.add.size());
  for (const char* argument : lists_.add) checked_.push_back(check_added_file(argument));
}

// An extraction may write the very file an addition of its name reads: the
// old object is then given up for the file as it is once written.
void Rebuild::check_again(const char* name) {
  if (const std::vector<size_t>* hits = add_.find(name))
    for (size_t i : *hits) checked_[i] = check_added_file(lists_.add[i]);
}

// Appends the usable files in list order, and warns of every other one, and
// of one that is no longer usable (it vanished or changed since the check):
// that one counts as unusable from then on.
void Rebuild::append_added() {
  for (size_t i = 0; i < lists_.add.size(); ++i) {
    if (checked_[i] != Usability::kUsable)
      warn(lists_.add[i], checked_[i]);
    else
      append_one(i);
  }
}

// Appends one usable file; one that is no longer usable gets its new state
// in checked_, and its warning.
void Rebuild::append_one(size_t index) {
  const char* argument = lists_.add[index];
  lis_entry entry{};
  dos::File* f;
  Usability state = open_object(argument, &entry, &f);
  if (state != Usability::kUsable) {
    checked_[index] = state;
    warn(argument, state);
    return;
  }
  char name[kObjectNameMax + 1];
  object_name(argument, name);
  entry.set_name(name);
  RecordStream object(f);
  EntryWrite written = lis_write_entry(temporary_.stream(), entry, object);
  dos::file_close(f);
  if (written == EntryWrite::kWriteFailed) {
    temporary_write_failed();
    fatal_end();
  }
  if (written == EntryWrite::kShortObject) {  // shrank since it was checked
    damaged_object(argument);
    fatal_end();
  }
}

}  // namespace bankman
