#include "bankman/walk.h"

#include "bankman/extract.h"
#include "bankman/lis_reader.h"
#include "bankman/lis_writer.h"
#include "bankman/name_index.h"
#include "bankman/names.h"
#include "bankman/stream_copy.h"
#include "bankman/temporary_file.h"
#include "dosrt/dos/console.h"
#include "dosrt/host/codepage.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

struct Walk {
  const char* library_path;
  const CommandLists& lists;
  const std::vector<Usability>& checked;
  NameIndex extract, remove, add;
};

// The first usable added file of that name, or null.
const char* readded_by(const Walk& w, const char* name) {
  const std::vector<size_t>* hits = w.add.find(name);
  if (hits == nullptr) return nullptr;
  for (size_t i : *hits)
    if (w.checked[i] == Usability::kUsable) return w.lists.add[i];
  return nullptr;
}

// A deletion by a replacement only counts when a file of that name is really
// appended: its own, or another addition of the same object name.
bool deleted(const Walk& w, const char* name) {
  const std::vector<size_t>* hits = w.remove.find(name);
  if (hits == nullptr) return false;
  for (size_t i : *hits)
    if (w.lists.remove[i].replaced_by < 0) return true;
  return readded_by(w, name) != nullptr;
}

[[noreturn]] void damaged(const Walk& w) {
  report_damaged_library(w.library_path);
  fatal_end();
}

void skip_object(const Walk& w, dos::File* library, const lis_entry& entry) {
  if (skip_bytes(library, entry.size()) != 0) damaged(w);
}

void handle_entry(const Walk& w, dos::File* library, const lis_entry& entry) {
  char name[lis_entry::kNameSize + 1];
  entry.name(name);
  char argument_name[kObjectNameMax + 1];

  if (const std::vector<size_t>* hits = w.extract.find(name)) {
    object_name(w.lists.extract[hits->front()], argument_name);
    extract_object(library, w.library_path, entry, argument_name);
  }
  if (deleted(w, name)) {
    skip_object(w, library, entry);
    return;
  }
  if (const char* argument = readded_by(w, name)) {
    object_name(argument, argument_name);
    dos::print(dosrt::cp932("Warning: '%s' is already registerd.\n"), argument_name);
    skip_object(w, library, entry);
    return;
  }
  switch (lis_write_entry(temporary(), entry, library)) {
    case EntryWrite::kOk: return;
    case EntryWrite::kShortObject: damaged(w);
    case EntryWrite::kWriteFailed: temporary_write_failed();
  }
}

}  // namespace

void walk_library(const char* library_path, const CommandLists& lists, const std::vector<Usability>& checked) {
  Walk w{library_path, lists, checked, {}, {}, {}};
  for (size_t i = 0; i < lists.extract.size(); ++i) w.extract.add(lists.extract[i], i);
  for (size_t i = 0; i < lists.remove.size(); ++i) w.remove.add(lists.remove[i].text, i);
  for (size_t i = 0; i < lists.add.size(); ++i) w.add.add(lists.add[i], i);

  dos::File* library = dos::file_open(library_path, "rb");
  if (library == nullptr && dos::exists(library_path)) {
    // A library that is there but cannot be read is not replaced by a new one.
    dos::print(dosrt::cp932("Can't read library file '%s'.\n"), library_path);
    fatal_end();
  }
  if (library == nullptr) {
    dos::print("%s", dosrt::cp932("New library file.\n"));
    return;
  }
  if (lis_read_header(library, library_path) != 0) fatal_end();
  for (;;) {
    lis_entry entry;
    NextEntry next = lis_next_entry(library, &entry);
    if (next == NextEntry::kEnd) break;
    if (next == NextEntry::kDamaged) damaged(w);
    handle_entry(w, library, entry);
  }
  dos::file_close(library);
}

}  // namespace bankman
