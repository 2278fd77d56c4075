// Command a: the files that match the patterns into the library, created or
// extended (library_output.h).
#include <cstdio>
#include <cstring>

#include "common/dospath.h"
#include "databind/commands.h"
#include "databind/diagnostic.h"
#include "databind/format/bundle_format.h"
#include "databind/library_output.h"
#include "databind/messages.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/safe_files.h"
#include "dosrt/dos/search.h"

namespace databind {

namespace dos = dosrt::dos;

namespace {

constexpr ProgressMarks kCopyMarks = {'o', 16384, progress_marks};

// Prints the fatal message with the reason the last file service failed on
// name, then undoes what this run wrote.
CommandResult abandon(LibraryOutput& out, void (*message)(), const char* name) {
  if (name)
    fail_because(message, name);
  else
    fail(message);
  out.abandon();
  return CommandResult::kFatal;
}

// The file is read through its handle in blocks of the size the search
// reported, so that a small file takes one read.
CommandResult add_file(LibraryOutput& out, const char* path, const dos::FindData* found) {
  adding_file(found->name);
  uint16_t in;
  if (found->size < 0 || dos::open(path, dos::kRead, &in) != dos::kOk) return abandon(out, bad_file, path);
  bundle_entry entry = {found->attribute, found->time, found->date, found->size, {}};
  std::memcpy(entry.name, found->name, sizeof found->name);  // NUL-terminated, as the search leaves it
  EntryWrite written = out.write_entry(&entry, handle_source(&in), &kCopyMarks);
  dos::close(in);
  if (written == EntryWrite::kDiskFull) return abandon(out, disk_full, out.library());
  if (written == EntryWrite::kInputShort) {
    note("%s: the file gave fewer than the %ld bytes the directory reported", path, long(found->size));
    return abandon(out, bad_file, nullptr);
  }
  file_added();
  return CommandResult::kDone;
}

// Adds every file the pattern matches except excluded (found, but left out).
CommandResult add_pattern(LibraryOutput& out, const char* pattern, const dos::FileId& excluded, int* matched) {
  DosPathParts parts;
  dos_split_path(pattern, &parts);
  // Each path is the pattern's drive and folder, then the found name (at most 12 bytes).
  char path[kDosDriveMax + kDosDirMax + sizeof(dos::FindData::name)];
  size_t folder = size_t(std::snprintf(path, sizeof path, "%s%s", parts.drive, parts.dir));
  dos::FindData found;
  for (dos::Error e = dos::find_first(pattern, 0, &found); e == dos::kOk; e = dos::find_next(&found)) {
    ++*matched;
    std::memcpy(path + folder, found.name, sizeof found.name);
    if (found.file == excluded) continue;
    CommandResult added = add_file(out, path, &found);
    if (added != CommandResult::kDone) return added;
  }
  return CommandResult::kDone;
}

// Adds the matches of every pattern, except the file being written, and
// commits the library.
CommandResult add_all(LibraryOutput& out, char* const* patterns, int pattern_count) {
  dos::FileId excluded;
  if (out.file_id(&excluded) != 0) return abandon(out, disk_full, out.library());
  int matched = 0;
  for (int i = 0; i < pattern_count; ++i) {
    CommandResult added = add_pattern(out, patterns[i], excluded, &matched);
    if (added != CommandResult::kDone) return added;
  }
  if (matched == 0 && !out.creating()) {
    out.close_untouched();  // nothing was written: the library stays as it was
    return fail(file_not_found);
  }
  if (matched == 0) return abandon(out, file_not_found, nullptr);
  switch (out.commit()) {
    case LibraryOutput::Commit::kCommitted: return CommandResult::kDone;
    case LibraryOutput::Commit::kDiskFull: return abandon(out, disk_full, out.library());
    case LibraryOutput::Commit::kNotRenamed: return abandon(out, cant_create_library, out.library());
  }
  return CommandResult::kFatal;
}

CommandResult create_library(LibraryOutput& out, char* const* patterns, int pattern_count) {
  switch (out.create()) {
    case LibraryOutput::Creation::kCreated: break;
    case LibraryOutput::Creation::kRefused: return fail_because(cant_create_library, out.library());
    case LibraryOutput::Creation::kDiskFull: return abandon(out, disk_full, out.library());
  }
  creating_library(out.library());
  return add_all(out, patterns, pattern_count);
}

CommandResult extend_library(LibraryOutput& out, char* const* patterns, int pattern_count) {
  if (out.extend() != 0) return fail_because(cant_update_library, out.library());
  adding_to_library(out.library());
  return add_all(out, patterns, pattern_count);
}

}  // namespace

CommandResult command_add(const char* library, char* const* patterns, int pattern_count) {
  if (pattern_count <= 0) return CommandResult::kDone;
  // Whether the library is there is decided after another run changing it is done.
  dos::lock_for_change(library);
  LibraryOutput out(library);
  return out.creating() ? create_library(out, patterns, pattern_count) : extend_library(out, patterns, pattern_count);
}

}  // namespace databind
