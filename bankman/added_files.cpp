#include "bankman/added_files.h"

#include "bankman/format/lis_writer.h"
#include "bankman/messages.h"
#include "bankman/names.h"
#include "bankman/temporary_file.h"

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

// True when the file is appended.
bool append_one(const char* argument) {
  lis_entry entry{};
  dos::File* f;
  Usability state = open_object(argument, &entry, &f);
  if (state != Usability::kUsable) {
    warn(argument, state);
    return false;
  }
  char name[kObjectNameMax + 1];
  object_name(argument, name);
  entry.set_name(name);
  RecordStream object(f);
  EntryWrite written = lis_write_entry(temporary(), entry, object);
  dos::file_close(f);
  if (written == EntryWrite::kWriteFailed) {
    temporary_write_failed();
    fatal_end();
  }
  if (written == EntryWrite::kShortObject) {  // shrank since it was checked
    damaged_object(argument);
    fatal_end();
  }
  return true;
}

}  // namespace

Usability check_added_file(const char* argument) {
  lis_entry entry{};
  dos::File* f;
  Usability state = open_object(argument, &entry, &f);
  if (state == Usability::kUsable) dos::file_close(f);
  return state;
}

std::vector<Usability> check_added_files(const std::vector<const char*>& add) {
  std::vector<Usability> checked;
  checked.reserve(add.size());
  for (const char* argument : add) checked.push_back(check_added_file(argument));
  return checked;
}

void append_added_files(const std::vector<const char*>& add, const std::vector<Usability>& checked,
                        NameIndex* appended) {
  for (size_t i = 0; i < add.size(); ++i) {
    if (checked[i] != Usability::kUsable) warn(add[i], checked[i]);
    else if (append_one(add[i])) appended->add(add[i], i);
  }
}

}  // namespace bankman
