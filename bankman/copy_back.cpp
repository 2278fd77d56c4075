#include "bankman/copy_back.h"

#include "bankman/handle_copy.h"
#include "bankman/temporary_file.h"
#include "dosrt/dos/console.h"
#include "dosrt/dos/failure_reason.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/safe_files.h"
#include "dosrt/host/codepage.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

int cannot_read_temporary(const char* library_path) {
  dos::print(dosrt::cp932("Can't read temporary file '%s'\n"), temporary_file_path());
  dos::note_failure("bankman", temporary_file_path());
  return kept_in_temporary(library_path);
}

int cannot_write(const char* library_path) {
  dos::print(dosrt::cp932("Can't write file '%s'\n"), library_path);
  dos::note_failure("bankman", library_path);
  return kept_in_temporary(library_path);
}

// Copies into the replacement and commits it; the run's status.
int copy_into(uint16_t source, dos::Replacement& library, const char* library_path) {
  switch (copy_to_end(source, library.handle())) {
    case HandleCopy::kOk: break;
    case HandleCopy::kNoBuffer:
      dos::print("%s", dosrt::cp932("Not enough memory to copy the new library\n"));
      return kept_in_temporary(library_path);
    case HandleCopy::kReadFailed: return cannot_read_temporary(library_path);
    case HandleCopy::kWriteFailed: return cannot_write(library_path);
  }
  if (library.commit() != dos::kOk) return cannot_write(library_path);
  return 0;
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
    dos::print(dosrt::cp932("Can't creat file '%s'\n"), library_path);
    dos::note_failure("bankman", library_path);
    status = kept_in_temporary(library_path);
  } else if (library.in_place() && protect_temporary() != 0) {
    // Written over in place, the library is only touched once a complete
    // copy of the new one is safe on the disk.
    library.abandon();
    dos::print(dosrt::cp932("Can't write temporary file '%s'\n"), temporary_path);
    dos::note_failure("bankman", temporary_path);
    status = kept_in_temporary(library_path);
  } else {
    status = copy_into(source, library, library_path);
  }
  dos::close(source);
  if (status == 0) remove_temporary();
  return status;
}

}  // namespace bankman
