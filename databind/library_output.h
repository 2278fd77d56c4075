// The library command a writes: a new one, written as "$dbind.tmp" beside
// it and renamed over it at the commit, or an existing one extended in
// place.  An extension writes the new entries behind the old end marker and
// turns that marker into the first entry marker last of all, so that until
// then cutting the file back restores it.  Abandoned, the output leaves no
// temporary file behind and gives an extended library back as its readers
// saw it.
#pragma once
#include <cstdint>

#include "common/dospath.h"
#include "databind/copy.h"
#include "databind/format/bundle_format.h"
#include "databind/format/bundle_writer.h"
#include "databind/write_behind.h"
#include "dosrt/dos/handles.h"

namespace databind {

class LibraryOutput {
 public:
  // Creates the library when no file has its name, else extends it.
  explicit LibraryOutput(const char* library);
  LibraryOutput(const LibraryOutput&) = delete;
  LibraryOutput& operator=(const LibraryOutput&) = delete;

  const char* library() const { return library_; }
  bool creating() const { return creating_; }

  enum class Creation {
    kCreated,
    kRefused,   // the temporary file cannot be made; nothing to undo
    kDiskFull,  // the magic could not be written into it
  };
  // Makes the temporary file and writes the magic.
  Creation create();
  // Opens the library and stands behind its end marker; 0, or -1 (the file
  // closed again) when it cannot be opened or is no bundle library whose
  // entries can be walked to their end.
  int extend();

  // The host file being written, which no pattern may take in: 0 or -1.
  int file_id(dosrt::dos::FileId* id) const;
  // One entry: the magic first where an empty file is extended.
  EntryWrite write_entry(const bundle_entry* entry, ByteSource in, const ProgressMarks* marks);

  enum class Commit {
    kCommitted,
    kDiskFull,    // the end of the library could not be written
    kNotRenamed,  // the temporary file could not take the library's name
  };
  // Writes the end marker and the gathered writes, cuts what a killed run
  // left behind, turns the old end marker into an entry marker and closes
  // the file; a new library then takes the library's name.
  Commit commit();
  // Undoes what was written: the temporary file removed, an extended library
  // cut back to its old length.
  void abandon();
  // Closes the file without a change (nothing was written).
  void close_untouched();

 private:
  static size_t write_sink(void* target, const void* data, size_t n);
  ByteSink sink() { return {write_sink, this}; }
  int write_pending_magic();
  int find_old_end();
  int place_held_marker();
  int cut_leftovers();
  void close();

  const char* library_;
  bool creating_;
  bool open_ = false;
  uint16_t handle_ = 0;
  char temp_path_[kDosPathMax + 1] = {};  // creating: the file written, renamed at the end
  int64_t old_length_ = 0;                // extending: the library up to its end marker, kept on failure
  int64_t found_length_ = 0;              // extending: the file's length, leftovers behind the end marker included
  int64_t marker_at_ = 0;                 // extending: the old end marker's place
  bool magic_pending_ = false;            // extending an empty file: the magic comes first
  bool marker_pending_ = false;           // extending: the first byte is still to be held back
  uint8_t held_marker_ = 0;               // extending: the byte for the old end marker's place
  WriteBehind behind_;                    // small writes gathered
};

}  // namespace databind
