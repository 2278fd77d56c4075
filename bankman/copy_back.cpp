// Putting the complete new library from the temporary file under the
// library's name, through the library's replacement (see
// dosrt::dos::Replacement): a new file beside the file the library's name
// stands for (a symbolic link followed), committed to the disk and renamed
// over it, so that the name always stands for the old library or the whole
// new one.  A library with other hard links or of another user is written
// over in place instead; the temporary file is then committed and made
// read-only first, and so holds a complete copy that no later run takes over
// until the library's rewrite is on the disk.  On success the temporary file
// is deleted and the result is 0; on failure the library's name still stands
// for the old library (except in place), the temporary file is kept, a
// message says why and where the new library is, and the result is 1.
#include "bankman/handle_copy.h"
#include "bankman/messages.h"
#include "bankman/rebuild.h"
#include "dosrt/dos/failure_reason.h"
#include "dosrt/dos/handles.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

// Written over in place, the disk must take the whole new library before its
// first byte is written; 0, or -1 with the library untouched.
int reserve_in_place(uint16_t source, dos::Replacement& library) {
  int64_t length = 0;
  if (!library.in_place()) return 0;
  if (dos::handle_length(source, &length) != dos::kOk) return -1;
  return library.reserve(uint64_t(length)) == dos::kOk ? 0 : -1;
}

}  // namespace

// The new library stays in the temporary file: says so.  The run's status, 1.
int Rebuild::keep_in_temporary() {
  temporary_.keep();
  kept_in_temporary(library_path_, temporary_path_);
  return 1;
}

// Written over in place and failed midway, the library holds part of the
// new one: standard error says so beside the message of the failure.
void Rebuild::note_incomplete(bool written_over) const {
  if (written_over) library_incomplete(library_path_, temporary_path_);
}

// The failures of the copy-back; written_over: the library itself had begun
// to be written (in place).
int Rebuild::cannot_read_temporary(bool written_over) {
  cant_read_temporary(temporary_path_);
  dos::note_failure("bankman", temporary_path_);
  note_incomplete(written_over);
  return keep_in_temporary();
}

int Rebuild::cannot_write(bool written_over) {
  cant_write_file(library_path_);
  dos::note_failure("bankman", library_path_);
  note_incomplete(written_over);
  return keep_in_temporary();
}

// Copies into the replacement and commits it; the run's status.
int Rebuild::copy_into(uint16_t source) {
  const bool in_place = library_.in_place();
  switch (copy_to_end(source, library_.handle())) {
    case HandleCopy::kOk: break;
    case HandleCopy::kNoBuffer: no_memory_to_copy(); return keep_in_temporary();
    case HandleCopy::kReadFailed: return cannot_read_temporary(in_place);
    case HandleCopy::kWriteFailed: return cannot_write(in_place);
  }
  if (library_.commit() != dos::kOk) return cannot_write(in_place);
  return 0;
}

int Rebuild::copy_back() {
  uint16_t source;
  if (temporary_.open_for_reading(&source) != dos::kOk) return cannot_read_temporary();
  int status = 0;
  if (library_.begin(library_path_) != dos::kOk) {
    cant_create_file(library_path_);
    dos::note_failure("bankman", library_path_);
    status = keep_in_temporary();
  } else if (reserve_in_place(source, library_) != 0) {
    library_.abandon();
    status = cannot_write();
  } else if (library_.in_place() && temporary_.protect() != dos::kOk) {
    // Written over in place, the library is only touched once a complete
    // copy of the new one is safe on the disk.
    library_.abandon();
    temporary_write_failed();
    status = keep_in_temporary();
  } else {
    status = copy_into(source);
  }
  dos::close(source);
  if (status == 0) temporary_.remove();
  return status;
}

}  // namespace bankman
