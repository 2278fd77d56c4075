// Command a: files into a new library (through "$dbind.tmp") or behind the
// entries of an existing one (in place, from its end marker on).  A failed
// run leaves no temporary file behind and gives an extended library back as
// its readers saw it.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/dospath.h"
#include "databind/buffers.h"
#include "databind/bundle_input.h"
#include "databind/bundle_reader.h"
#include "databind/bundle_writer.h"
#include "databind/commands.h"
#include "databind/diagnostic.h"
#include "databind/write_behind.h"
#include "dosrt/dos/console.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/no_follow.h"
#include "dosrt/dos/search.h"
#include "dosrt/dos/streams.h"
#include "dosrt/host/codepage.h"

namespace databind {

namespace dos = dosrt::dos;
using dosrt::cp932;

namespace {

constexpr const char* kTempName = "$dbind.tmp";
constexpr ProgressMarks kCopyMarks = {'o', 16384};

// The library being written.  An extension writes the new entries behind the
// old end marker and turns that marker into the first entry marker last of
// all, so that until then cutting the file back restores it.
struct Output {
  const char* library;
  bool creating;
  bool open;
  uint16_t handle;
  char temp_path[kDosPathMax + 1];  // creating: the file written, renamed at the end
  int64_t old_length;               // extending: the library up to its end marker, kept on failure
  int64_t found_length;             // extending: the file's length, leftovers behind the end marker included
  int64_t marker_at;                // extending: the old end marker's place
  bool magic_pending;               // extending an empty file: the magic comes first
  bool marker_pending;              // extending: the first byte is still to be held back
  uint8_t held_marker;              // extending: the byte for the old end marker's place
  WriteBehind behind;               // small writes gathered
};

Output out;

size_t write_output(void*, const void* data, size_t n) {
  size_t held = 0;
  if (out.marker_pending && n > 0) {
    out.marker_pending = false;
    out.held_marker = *static_cast<const uint8_t*>(data);
    held = 1;
  }
  return held + (n > held ? write_behind(&out.behind, static_cast<const uint8_t*>(data) + held, n - held) : 0);
}

ByteSink sink() { return {write_output, nullptr}; }

void close_output() {
  if (out.open) dos::close(out.handle);
  out.open = false;
}

// Writes the held-back byte over the old end marker.
int place_held_marker() {
  if (out.creating || out.found_length == 0) return 0;
  int64_t at;
  size_t put = 0;
  if (dos::seek(out.handle, out.marker_at, dos::kSeekSet, &at) != dos::kOk) return -1;
  return dos::write(out.handle, &out.held_marker, 1, &put) == dos::kOk && put == 1 ? 0 : -1;
}

// Cuts what a killed run left behind the old end marker and the new entries
// did not cover (a write of no bytes cuts the file where it stands).
int cut_leftovers() {
  size_t put;
  if (out.creating || out.found_length <= out.old_length) return 0;
  return dos::write(out.handle, nullptr, 0, &put) == dos::kOk ? 0 : -1;
}

// Cuts an extended library back to its old length.
void restore_library() {
  if (dos::set_file_length(out.library, out.old_length) != dos::kOk)
    note("%s: could not be cut back to its old length of %lld bytes", out.library,
         static_cast<long long>(out.old_length));
}

// Prints the fatal message, then undoes what this run wrote.
CommandResult abandon(const char* message) {
  fail(message);
  close_output();
  if (out.creating)
    dos::remove(out.temp_path);
  else
    restore_library();
  return CommandResult::kFatal;
}

int write_pending_magic() {
  if (!out.magic_pending) return 0;
  out.magic_pending = false;
  return bundle_write_magic(sink());
}

// The file is read through its handle in blocks of the size the search
// reported, so that a small file takes one read.
CommandResult add_file(const char* path, const dos::FindData* found) {
  dos::print("%-14s : ", found->name);
  uint16_t in;
  if (found->size < 0 || dos::open(path, dos::kRead, &in) != dos::kOk) return abandon("ファイルが不正です.");
  bundle_entry entry = {found->attribute, found->time, found->date, found->size, {}};
  std::memcpy(entry.name, found->name, sizeof found->name);  // NUL-terminated, as the search leaves it
  EntryWrite written =
      write_pending_magic() == 0 ? bundle_write_entry(sink(), &entry, handle_source(&in), &kCopyMarks) : EntryWrite::kDiskFull;
  dos::close(in);
  if (written == EntryWrite::kDiskFull) return abandon("ディスクがいっぱいです.");
  if (written == EntryWrite::kInputShort) {
    note("%s: the file gave fewer than the %ld bytes the directory reported", path, long(found->size));
    return abandon("ファイルが不正です.");
  }
  dos::print(" done.\n");
  return CommandResult::kDone;
}

// Adds every file the pattern matches except excluded (found, but left out).
CommandResult add_pattern(const char* pattern, const dos::FileId& excluded, int* matched) {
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
    CommandResult added = add_file(path, &found);
    if (added != CommandResult::kDone) return added;
  }
  return CommandResult::kDone;
}

// Adds the matches of every pattern, except the file being written, and ends
// the library.
CommandResult add_all(char* const* patterns, int pattern_count) {
  dos::FileId excluded;
  if (dos::handle_file_id(out.handle, &excluded) != dos::kOk) return abandon("ディスクがいっぱいです.");
  int matched = 0;
  for (int i = 0; i < pattern_count; ++i) {
    CommandResult added = add_pattern(patterns[i], excluded, &matched);
    if (added != CommandResult::kDone) return added;
  }
  if (matched == 0 && !out.creating) {
    close_output();  // nothing was written: the library stays untouched
    return fail("ファイルが見つかりません.");
  }
  if (matched == 0) return abandon("ファイルが見つかりません.");
  if (write_pending_magic() != 0 || bundle_write_end(sink()) != 0 || write_behind_finish(&out.behind) != 0 ||
      cut_leftovers() != 0 || place_held_marker() != 0)
    return abandon("ディスクがいっぱいです.");
  out.open = false;
  if (dos::close(out.handle) != dos::kOk) return abandon("ディスクがいっぱいです.");
  return CommandResult::kDone;
}

CommandResult create_library(char* const* patterns, int pattern_count) {
  DosPathParts parts;
  dos_split_path(out.library, &parts);
  std::snprintf(out.temp_path, sizeof out.temp_path, "%s%s%s", parts.drive, parts.dir, kTempName);
  if (dos::create_work(out.temp_path, &out.handle) != dos::kOk) return fail("libファイルが作成できません.");
  out.open = true;
  write_behind_start(&out.behind, out.handle);
  if (bundle_write_magic(sink()) != 0) return abandon("ディスクがいっぱいです.");
  dos::print(cp932("★File creating... %s\n"), out.library);
  CommandResult added = add_all(patterns, pattern_count);
  if (added != CommandResult::kDone) return added;
  if (dos::same_file(out.temp_path, out.library)) return CommandResult::kDone;  // the library is named $dbind.tmp
  dos::remove(out.library);
  if (dos::rename(out.temp_path, out.library) != dos::kOk) return abandon("libファイルが作成できません.");
  return CommandResult::kDone;
}

// Finds the old end marker: where the entries end, whatever a killed run
// left behind it.  -1 for a file that is no bundle library (no magic: its
// last byte would be overwritten and nothing added could ever be read back)
// and for one whose entries cannot be walked to their end: new entries
// behind a damaged one would never be found.
int find_old_end() {
  BundleStream in = {dos::file_open(out.library, "rb"), 0, 0};
  if (in.file == nullptr) return -1;
  use_stream_buffer(in.file, kLibraryBuffer);
  bundle_entry entry;
  int64_t end = 0;
  LibraryEnd found = bundle_find_end(&in, &entry, &end);
  if (found == LibraryEnd::kDamaged) note_damaged_entry(out.library, &entry, &in);
  if (found == LibraryEnd::kNoMagic) note("%s: not a bundle library (no magic), left as it is", out.library);
  dos::file_close(in.file);
  if (found == LibraryEnd::kDamaged || found == LibraryEnd::kNoMagic) return -1;
  // Without an end marker (the file ends after the last entry) the byte at
  // end is the gap that writing past the file's end leaves, read as 00h.
  out.marker_at = found == LibraryEnd::kFound ? end : out.found_length - 1;
  out.old_length = std::min(out.marker_at + 1, out.found_length);
  return 0;
}

// Opens the library and stands behind its end marker.
int open_for_extension() {
  if (dos::open(out.library, dos::kReadWrite, &out.handle) != dos::kOk) return -1;
  out.open = true;
  if (dos::handle_length(out.handle, &out.found_length) != dos::kOk) return -1;
  out.magic_pending = out.found_length == 0;
  out.marker_pending = !out.magic_pending;
  if (out.marker_pending && find_old_end() != 0) return -1;
  int64_t at;
  if (out.marker_pending && dos::seek(out.handle, out.marker_at + 1, dos::kSeekSet, &at) != dos::kOk) return -1;
  write_behind_start(&out.behind, out.handle);
  return 0;
}

CommandResult extend_library(char* const* patterns, int pattern_count) {
  if (open_for_extension() != 0) {
    close_output();
    return fail("libファイルがupdateできません.");
  }
  dos::print(cp932("★File Adding... %s\n"), out.library);
  return add_all(patterns, pattern_count);
}

}  // namespace

CommandResult command_add(const char* library, char* const* patterns, int pattern_count) {
  if (pattern_count <= 0) return CommandResult::kDone;
  out = Output{};
  out.library = library;
  out.creating = !dos::exists(library);
  return out.creating ? create_library(patterns, pattern_count) : extend_library(patterns, pattern_count);
}

}  // namespace databind
