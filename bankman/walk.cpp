// The walk of the old library into the temporary file: each entry is
// extracted, deleted, given up for an added file of its name, or copied.
#include "bankman/extract.h"
#include "bankman/fatal_end.h"
#include "bankman/format/lis_reader.h"
#include "bankman/format/lis_writer.h"
#include "bankman/format/stream_copy.h"
#include "bankman/library_header.h"
#include "bankman/messages.h"
#include "bankman/names.h"
#include "bankman/rebuild.h"
#include "dosrt/dos/failure_reason.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

void skip_object(RecordStream& library, const char* library_path, const lis_entry& entry) {
  if (!library.skip(entry.size())) {
    damaged_library(library_path);
    fatal_end();
  }
}

}  // namespace

// Copies the entries kept so far into the temporary file, before anything
// else happens (a message, another write), so that a failure shows where a
// copy entry by entry would have shown it.
void Rebuild::copy_kept(RecordStream& library) {
  if (kept_from_ == kept_to_) return;
  int64_t here = library.position();
  if (!library.seek(kept_from_)) {
    damaged_library(library_path_);
    fatal_end();
  }
  switch (copy_bytes(library, temporary_.stream(), kept_to_ - kept_from_)) {
    case CopyResult::kOk: break;
    case CopyResult::kShortRead: damaged_library(library_path_); fatal_end();
    case CopyResult::kWriteFailed: temporary_write_failed(); fatal_end();
  }
  // What the library's read buffer still held went into the temporary
  // file's buffer: out with it now, so that a full disk shows here.
  if (dos::file_flush(temporary_.stream()) != 0) {
    temporary_write_failed();
    fatal_end();
  }
  if (!library.seek(here)) {
    damaged_library(library_path_);
    fatal_end();
  }
  kept_from_ = kept_to_ = 0;
}

// An entry kept as it was read: it joins the entries kept before it.
void Rebuild::keep_entry(RecordStream& library, int64_t start, const lis_entry& entry) {
  if (kept_to_ != start) copy_kept(library);
  if (kept_from_ == kept_to_) kept_from_ = start;
  kept_to_ = start + 1 + int64_t(lis_entry::kHeaderSize) + entry.size();
  skip_object(library, library_path_, entry);
}

void Rebuild::handle_entry(RecordStream& library, int64_t start, uint8_t marker, const lis_entry& entry) {
  char name[lis_entry::kNameSize + 1];
  entry.name(name);
  char argument_name[kObjectNameMax + 1];

  // Only an entry with the writers' marker is the same bytes in both files.
  const std::vector<size_t>* extracts = extract_.find(name);
  if (marker == kEntryMarker && extracts == nullptr && fate(name) == Fate::kKept) {
    keep_entry(library, start, entry);
    return;
  }
  copy_kept(library);

  if (extracts != nullptr) {
    object_name(lists_.extract[extracts->front()], argument_name);
    extract_object(library, library_path_, entry, argument_name);
    check_again(name);
  }
  const char* added = nullptr;
  switch (fate(name, &added)) {
    case Fate::kDeleted: skip_object(library, library_path_, entry); return;
    case Fate::kAddedAgain:
      // A replacement gives the old object up silently, a plain addition
      // with a warning.
      object_name(added, argument_name);
      already_registered(argument_name);
      [[fallthrough]];
    case Fate::kReplaced:
      given_up_.objects.push_back({library.position(), entry});
      skip_object(library, library_path_, entry);
      return;
    case Fate::kKept: break;
  }
  switch (lis_write_entry(temporary_.stream(), entry, library)) {
    case EntryWrite::kOk: return;
    case EntryWrite::kShortObject: damaged_library(library_path_); fatal_end();
    case EntryWrite::kWriteFailed: temporary_write_failed(); fatal_end();
  }
}

// Objects left out for an added file of their name go into given_up_, which
// also gets the old library, still open (none when there is no library).
void Rebuild::walk() {
  dos::File* file = dos::file_open(library_path_, "rb");
  if (file == nullptr && dos::exists(library_path_)) {
    // A library that is there but cannot be read is not replaced by a new one.
    cant_read_library(library_path_);
    dos::note_failure("bankman", library_path_);
    fatal_end();
  }
  if (file == nullptr) {
    new_library_file();
    return;
  }
  RecordStream library(file);
  accept_library_header(library, library_path_);
  for (;;) {
    lis_entry entry;
    uint8_t marker = 0;
    int64_t start = library.position();
    NextEntry next = lis_next_entry(library, &entry, &marker);
    if (next != NextEntry::kEntry) copy_kept(library);
    if (next == NextEntry::kEnd) break;
    if (next == NextEntry::kDamaged) {
      damaged_library(library_path_);
      fatal_end();
    }
    handle_entry(library, start, marker, entry);
  }
  given_up_.library = library;
}

}  // namespace bankman
