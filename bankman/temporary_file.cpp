#include "bankman/temporary_file.h"

#include <string>

#include "bankman/messages.h"
#include "dosrt/dos/failure_reason.h"
#include "dosrt/dos/process.h"
#include "dosrt/dos/safe_files.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

std::string path;
dos::File* stream = nullptr;
bool created = false;  // this run has claimed the file at path

}  // namespace

void set_temporary_path(const char* p) { path = p; }
const char* temporary_file_path() { return path.c_str(); }

dos::File* create_temporary() {
  if (dos::claim_private(path.c_str()) != dos::kOk) return nullptr;
  // The claim left the file empty: opened without truncating it again.
  stream = dos::file_open(path.c_str(), "r+b");
  if (stream != nullptr && dos::is_claimed(path.c_str())) {
    created = true;
    return stream;
  }
  if (stream != nullptr) dos::file_close(stream);
  stream = nullptr;
  dos::remove_claimed(path.c_str());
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

int protect_temporary() { return dos::keep_claimed(path.c_str()) == dos::kOk ? 0 : -1; }

int keep_in_temporary(const char* library_path) {
  kept_in_temporary(library_path, path.c_str());
  return 1;
}

void remove_temporary() { dos::remove_claimed(path.c_str()); }

void fatal_end() {
  close_temporary();
  if (created) remove_temporary();
  else if (!path.empty()) dos::remove_leftover(path.c_str());
  dos::terminate(1);
}

void temporary_write_failed() {
  cant_write_temporary(path.c_str());
  dos::note_failure("bankman", path.c_str());
}

void reset_temporary() {
  path.clear();
  stream = nullptr;
  created = false;
}

}  // namespace bankman
