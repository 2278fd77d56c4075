#include "databind/library_output.h"

#include <algorithm>
#include <cstdio>

#include "databind/buffers.h"
#include "databind/bundle_input.h"
#include "databind/diagnostic.h"
#include "databind/format/bundle_reader.h"
#include "dosrt/dos/devices.h"
#include "dosrt/dos/no_follow.h"
#include "dosrt/dos/streams.h"

namespace databind {

namespace dos = dosrt::dos;

namespace {

constexpr const char* kTempName = "$dbind.tmp";

}  // namespace

LibraryOutput::LibraryOutput(const char* library) : library_(library), creating_(!dos::exists(library)) {}

size_t LibraryOutput::write_sink(void* target, const void* data, size_t n) {
  auto* out = static_cast<LibraryOutput*>(target);
  size_t held = 0;
  if (out->marker_pending_ && n > 0) {
    out->marker_pending_ = false;
    out->held_marker_ = *static_cast<const uint8_t*>(data);
    held = 1;
  }
  return held + (n > held ? write_behind(&out->behind_, static_cast<const uint8_t*>(data) + held, n - held) : 0);
}

LibraryOutput::Creation LibraryOutput::create() {
  DosPathParts parts;
  dos_split_path(library_, &parts);
  std::snprintf(temp_path_, sizeof temp_path_, "%s%s%s", parts.drive, parts.dir, kTempName);
  if (dos::create_work(temp_path_, &handle_) != dos::kOk) return Creation::kRefused;
  open_ = true;
  write_behind_start(&behind_, handle_);
  return bundle_write_magic(sink()) == 0 ? Creation::kCreated : Creation::kDiskFull;
}

// Finds the old end marker: where the entries end, whatever a killed run
// left behind it.  -1 for a file that is no bundle library (no magic: its
// last byte would be overwritten and nothing added could ever be read back)
// and for one whose entries cannot be walked to their end: new entries
// behind a damaged one would never be found.
int LibraryOutput::find_old_end() {
  dos::File* f = dos::file_open(library_, "rb");
  if (f == nullptr) return -1;
  use_stream_buffer(f, kLibraryBuffer);
  RecordStream in(f);
  bundle_entry entry;
  int64_t end = 0;
  LibraryEnd found = bundle_find_end(&in, &entry, &end);
  if (found == LibraryEnd::kDamaged) note_damaged_entry(library_, &entry, &in);
  if (found == LibraryEnd::kNoMagic) note("%s: not a bundle library (no magic), left as it is", library_);
  dos::file_close(f);
  if (found == LibraryEnd::kDamaged || found == LibraryEnd::kNoMagic) return -1;
  // Without an end marker (the file ends after the last entry) the byte at
  // end is the gap that writing past the file's end leaves, read as 00h.
  marker_at_ = found == LibraryEnd::kFound ? end : found_length_ - 1;
  old_length_ = std::min(marker_at_ + 1, found_length_);
  return 0;
}

int LibraryOutput::extend() {
  int64_t at;
  if (dos::open(library_, dos::kReadWrite, &handle_) != dos::kOk) return -1;
  open_ = true;
  if (dos::handle_length(handle_, &found_length_) != dos::kOk) {
    close();
    return -1;
  }
  magic_pending_ = found_length_ == 0;
  marker_pending_ = !magic_pending_;
  if (marker_pending_ && (find_old_end() != 0 || dos::seek(handle_, marker_at_ + 1, dos::kSeekSet, &at) != dos::kOk)) {
    close();
    return -1;
  }
  write_behind_start(&behind_, handle_);
  return 0;
}

int LibraryOutput::file_id(dos::FileId* id) const {
  // A device (NUL, say) is no file that a pattern could find.
  uint16_t info = 0;
  if (dos::device_info(handle_, &info) == dos::kOk && (info & dos::kIsDevice) != 0) {
    *id = dos::FileId{};
    return 0;
  }
  return dos::handle_file_id(handle_, id) == dos::kOk ? 0 : -1;
}

int LibraryOutput::write_pending_magic() {
  if (!magic_pending_) return 0;
  magic_pending_ = false;
  return bundle_write_magic(sink());
}

EntryWrite LibraryOutput::write_entry(const bundle_entry* entry, ByteSource in, const ProgressMarks* marks) {
  return write_pending_magic() == 0 ? bundle_write_entry(sink(), entry, in, marks) : EntryWrite::kDiskFull;
}

// Writes the held-back byte over the old end marker.
int LibraryOutput::place_held_marker() {
  if (creating_ || found_length_ == 0) return 0;
  int64_t at;
  size_t put = 0;
  if (dos::seek(handle_, marker_at_, dos::kSeekSet, &at) != dos::kOk) return -1;
  return dos::write(handle_, &held_marker_, 1, &put) == dos::kOk && put == 1 ? 0 : -1;
}

// Cuts what a killed run left behind the old end marker and the new entries
// did not cover (a write of no bytes cuts the file where it stands).
int LibraryOutput::cut_leftovers() {
  size_t put;
  if (creating_ || found_length_ <= old_length_) return 0;
  return dos::write(handle_, nullptr, 0, &put) == dos::kOk ? 0 : -1;
}

LibraryOutput::Commit LibraryOutput::commit() {
  if (write_pending_magic() != 0 || bundle_write_end(sink()) != 0 || write_behind_finish(&behind_) != 0 ||
      cut_leftovers() != 0 || place_held_marker() != 0)
    return Commit::kDiskFull;
  open_ = false;
  if (dos::close(handle_) != dos::kOk) return Commit::kDiskFull;
  if (!creating_ || dos::same_file(temp_path_, library_)) return Commit::kCommitted;  // the library may be $dbind.tmp
  dos::remove(library_);
  return dos::rename(temp_path_, library_) == dos::kOk ? Commit::kCommitted : Commit::kNotRenamed;
}

void LibraryOutput::close() {
  if (open_) dos::close(handle_);
  open_ = false;
}

void LibraryOutput::close_untouched() { close(); }

void LibraryOutput::abandon() {
  close();
  if (creating_) {
    dos::remove(temp_path_);
  } else if (dos::set_file_length(library_, old_length_) != dos::kOk) {
    note("%s: could not be cut back to its old length of %lld bytes", library_, static_cast<long long>(old_length_));
  }
}

}  // namespace databind
