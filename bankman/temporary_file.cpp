#include "bankman/temporary_file.h"

#include <string>

#include "dosrt/dos/console.h"
#include "dosrt/dos/process.h"
#include "dosrt/dos/safe_files.h"
#include "dosrt/host/codepage.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

dos::File* stream = nullptr;
std::string created_path;  // empty until this run has created the file

}  // namespace

dos::File* create_temporary(const char* path) {
  if (dos::claim_private(path) != dos::kOk) return nullptr;
  // The claim left the file empty: opened without truncating it again.
  stream = dos::file_open(path, "r+b");
  if (stream != nullptr && dos::is_claimed(path)) {
    created_path = path;
    return stream;
  }
  if (stream != nullptr) dos::file_close(stream);
  stream = nullptr;
  if (dos::is_claimed(path)) dos::remove(path);
  return nullptr;
}

dos::File* temporary() { return stream; }

int close_temporary() {
  if (stream == nullptr) return 0;
  bool failed = dos::file_flush(stream) != 0 || dos::file_error(stream) != 0;
  failed = dos::file_close(stream) != 0 || failed;
  stream = nullptr;
  return failed ? -1 : 0;
}

void fatal_end() {
  close_temporary();
  // Only a file this run made is removed: a file of that name from another
  // run, or a new library kept from a failed copy-back, stays.
  if (!created_path.empty()) dos::remove(created_path.c_str());
  dos::terminate(1);
}

void temporary_write_failed() {
  dos::print(dosrt::cp932("Can't write temporary file '%s'\n"), created_path.c_str());
  fatal_end();
}

void reset_temporary() {
  stream = nullptr;
  created_path.clear();
}

}  // namespace bankman
