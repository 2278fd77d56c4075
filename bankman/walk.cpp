#include "bankman/walk.h"

#include "bankman/extract.h"
#include "bankman/format/lis_reader.h"
#include "bankman/format/lis_writer.h"
#include "bankman/format/stream_copy.h"
#include "bankman/library_header.h"
#include "bankman/messages.h"
#include "bankman/name_index.h"
#include "bankman/names.h"
#include "bankman/temporary_file.h"
#include "dosrt/dos/failure_reason.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

struct Walk {
  const char* library_path;
  const CommandLists& lists;
  std::vector<Usability>& checked;
  GivenUp* given_up;
  NameIndex extract, remove, add;
  // Entries kept unchanged, one after the other, are library bytes
  // [kept_from, kept_to) that go to the temporary file in one copy.
  int64_t kept_from = 0, kept_to = 0;
};

// The first usable added file of that name, or null.
const char* readded_by(const Walk& w, const char* name) {
  const std::vector<size_t>* hits = w.add.find(name);
  if (hits == nullptr) return nullptr;
  for (size_t i : *hits)
    if (w.checked[i] == Usability::kUsable) return w.lists.add[i];
  return nullptr;
}

// A deletion given on its own ("-name") always counts; one made by a
// replacement ("-+name") only when the file is appended (see readded_by).
bool deleted_plainly(const Walk& w, const char* name) {
  const std::vector<size_t>* hits = w.remove.find(name);
  if (hits == nullptr) return false;
  for (size_t i : *hits)
    if (w.lists.remove[i].replaced_by < 0) return true;
  return false;
}

// The added files of that name, checked again after an extraction that may
// have written one of them.
void recheck_added(Walk& w, const char* name) {
  if (const std::vector<size_t>* hits = w.add.find(name))
    for (size_t i : *hits) w.checked[i] = check_added_file(w.lists.add[i]);
}

void skip_object(const Walk& w, RecordStream& library, const lis_entry& entry) {
  if (!library.skip(entry.size())) {
    damaged_library(w.library_path);
    fatal_end();
  }
}

// Copies the entries kept so far into the temporary file, before anything
// else happens (a message, another write), so that a failure shows where a
// copy entry by entry would have shown it.
void copy_kept(Walk& w, RecordStream& library) {
  if (w.kept_from == w.kept_to) return;
  int64_t here = library.position();
  if (!library.seek(w.kept_from)) {
    damaged_library(w.library_path);
    fatal_end();
  }
  switch (copy_bytes(library, temporary(), w.kept_to - w.kept_from)) {
    case CopyResult::kOk: break;
    case CopyResult::kShortRead: damaged_library(w.library_path); fatal_end();
    case CopyResult::kWriteFailed: temporary_write_failed(); fatal_end();
  }
  // What the library's read buffer still held went into the temporary
  // file's buffer: out with it now, so that a full disk shows here.
  if (dos::file_flush(temporary()) != 0) {
    temporary_write_failed();
    fatal_end();
  }
  if (!library.seek(here)) {
    damaged_library(w.library_path);
    fatal_end();
  }
  w.kept_from = w.kept_to = 0;
}

// An entry kept as it was read: it joins the entries kept before it.
void keep_entry(Walk& w, RecordStream& library, int64_t start, const lis_entry& entry) {
  if (w.kept_to != start) copy_kept(w, library);
  if (w.kept_from == w.kept_to) w.kept_from = start;
  w.kept_to = start + 1 + int64_t(lis_entry::kHeaderSize) + entry.size();
  skip_object(w, library, entry);
}

// True when the entry is copied unchanged, with nothing printed.
bool kept_unchanged(const Walk& w, const char* name) {
  return w.extract.find(name) == nullptr && !deleted_plainly(w, name) && readded_by(w, name) == nullptr;
}

void handle_entry(Walk& w, RecordStream& library, int64_t start, uint8_t marker, const lis_entry& entry) {
  char name[lis_entry::kNameSize + 1];
  entry.name(name);
  char argument_name[kObjectNameMax + 1];

  // Only an entry with the writers' marker is the same bytes in both files.
  if (marker == kEntryMarker && kept_unchanged(w, name)) {
    keep_entry(w, library, start, entry);
    return;
  }
  copy_kept(w, library);

  if (const std::vector<size_t>* hits = w.extract.find(name)) {
    object_name(w.lists.extract[hits->front()], argument_name);
    extract_object(library, w.library_path, entry, argument_name);
    recheck_added(w, name);
  }
  if (deleted_plainly(w, name)) {
    skip_object(w, library, entry);
    return;
  }
  if (const char* argument = readded_by(w, name)) {
    // A replacement gives the old object up silently, a plain addition with
    // a warning.
    if (w.remove.find(name) == nullptr) {
      object_name(argument, argument_name);
      already_registered(argument_name);
    }
    w.given_up->objects.push_back({library.position(), entry});
    skip_object(w, library, entry);
    return;
  }
  switch (lis_write_entry(temporary(), entry, library)) {
    case EntryWrite::kOk: return;
    case EntryWrite::kShortObject: damaged_library(w.library_path); fatal_end();
    case EntryWrite::kWriteFailed: temporary_write_failed(); fatal_end();
  }
}

}  // namespace

void walk_library(const char* library_path, const CommandLists& lists, std::vector<Usability>* checked,
                  GivenUp* given_up) {
  Walk w{library_path, lists, *checked, given_up, {}, {}, {}};
  for (size_t i = 0; i < lists.extract.size(); ++i) w.extract.add(lists.extract[i], i);
  for (size_t i = 0; i < lists.remove.size(); ++i) w.remove.add(lists.remove[i].text, i);
  for (size_t i = 0; i < lists.add.size(); ++i) w.add.add(lists.add[i], i);

  dos::File* file = dos::file_open(library_path, "rb");
  if (file == nullptr && dos::exists(library_path)) {
    // A library that is there but cannot be read is not replaced by a new one.
    cant_read_library(library_path);
    dos::note_failure("bankman", library_path);
    fatal_end();
  }
  if (file == nullptr) {
    new_library_file();
    return;
  }
  RecordStream library(file);
  accept_library_header(library, library_path);
  for (;;) {
    lis_entry entry;
    uint8_t marker = 0;
    int64_t start = library.position();
    NextEntry next = lis_next_entry(library, &entry, &marker);
    if (next != NextEntry::kEntry) copy_kept(w, library);
    if (next == NextEntry::kEnd) break;
    if (next == NextEntry::kDamaged) {
      damaged_library(library_path);
      fatal_end();
    }
    handle_entry(w, library, start, marker, entry);
  }
  given_up->library = library;
}

}  // namespace bankman
