#include "bankman/copy_back.h"

#include <string>

#include "bankman/handle_copy.h"
#include "bankman/messages.h"
#include "bankman/temporary_file.h"
#include "dosrt/dos/console.h"
#include "dosrt/dos/failure_reason.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/safe_files.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

// Written over in place and failed midway, the library holds part of the
// new one: standard error says so beside the message of the failure.
void note_incomplete(bool written_over, const char* library_path) {
  if (!written_over) return;
  const std::string line = std::string("bankman: ") + library_path +
                           " is incomplete (it was being written over in place); the complete new library is in '" +
                           temporary_file_path() + "'\n";
  dos::console_write(2, line.data(), line.size());
}

// The failures of the copy-back; written_over: the library itself had begun
// to be written (in place).
int cannot_read_temporary(const char* library_path, bool written_over = false) {
  cant_read_temporary(temporary_file_path());
  dos::note_failure("bankman", temporary_file_path());
  note_incomplete(written_over, library_path);
  return keep_in_temporary(library_path);
}

int cannot_write(const char* library_path, bool written_over = false) {
  cant_write_file(library_path);
  dos::note_failure("bankman", library_path);
  note_incomplete(written_over, library_path);
  return keep_in_temporary(library_path);
}

// Copies into the replacement and commits it; the run's status.
int copy_into(uint16_t source, dos::Replacement& library, const char* library_path) {
  const bool in_place = library.in_place();
  switch (copy_to_end(source, library.handle())) {
    case HandleCopy::kOk: break;
    case HandleCopy::kNoBuffer: no_memory_to_copy(); return keep_in_temporary(library_path);
    case HandleCopy::kReadFailed: return cannot_read_temporary(library_path, in_place);
    case HandleCopy::kWriteFailed: return cannot_write(library_path, in_place);
  }
  if (library.commit() != dos::kOk) return cannot_write(library_path, in_place);
  return 0;
}

// Written over in place, the disk must take the whole new library before its
// first byte is written; 0, or -1 with the library untouched.
int reserve_in_place(uint16_t source, dos::Replacement& library) {
  int64_t length = 0;
  if (!library.in_place()) return 0;
  if (dos::handle_length(source, &length) != dos::kOk) return -1;
  return library.reserve(uint64_t(length)) == dos::kOk ? 0 : -1;
}

}  // namespace

int copy_back(const char* library_path) {
  uint16_t source;
  const char* temporary_path = temporary_file_path();
  if (!dos::is_claimed(temporary_path) || dos::open(temporary_path, dos::kRead, &source) != dos::kOk)
    return cannot_read_temporary(library_path);
  dos::Replacement library;
  int status = 0;
  if (library.begin(library_path) != dos::kOk) {
    cant_create_file(library_path);
    dos::note_failure("bankman", library_path);
    status = keep_in_temporary(library_path);
  } else if (reserve_in_place(source, library) != 0) {
    library.abandon();
    status = cannot_write(library_path);
  } else if (library.in_place() && protect_temporary() != 0) {
    // Written over in place, the library is only touched once a complete
    // copy of the new one is safe on the disk.
    library.abandon();
    temporary_write_failed();
    status = keep_in_temporary(library_path);
  } else {
    status = copy_into(source, library, library_path);
  }
  dos::close(source);
  if (status == 0) remove_temporary();
  return status;
}

}  // namespace bankman
