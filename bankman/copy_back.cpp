#include "bankman/copy_back.h"

#include <string>

#include "bankman/handle_copy.h"
#include "dosrt/dos/console.h"
#include "dosrt/dos/files.h"
#include "dosrt/dos/safe_files.h"
#include "dosrt/host/codepage.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

int kept(const char* library_path, const char* temporary_path) {
  dos::print(dosrt::cp932("The new library for '%s' is kept in '%s'\n"), library_path,
             temporary_path);
  return 1;
}

// Opens the file that receives the copy: a new file that is to replace the
// library (*fresh names it), or else the library itself, emptied.
dos::Error open_destination(const char* library_path, std::string* fresh, uint16_t* handle) {
  // DOS refuses to create over a read-only library, and a rename must not
  // take its name behind the user's back either.
  if (dos::is_read_only(library_path)) return dos::kAccessDenied;
  if (dos::begin_replacement(library_path, fresh) == dos::kOk) {
    if (dos::open(fresh->c_str(), dos::kWrite, handle) == dos::kOk) return dos::kOk;
    dos::remove(fresh->c_str());
  }
  fresh->clear();
  return dos::create(library_path, dos::kArchive, handle);
}

// Copies, then puts the copy under the library's name.
bool copy_into(uint16_t source, uint16_t destination, const char* library_path, const std::string& fresh) {
  bool ok = copy_to_end(source, destination) == 0;
  ok = dos::close(destination) == dos::kOk && ok;
  if (fresh.empty()) return ok && dos::commit_file(library_path) == dos::kOk;
  if (ok) return dos::finish_replacement(fresh.c_str(), library_path) == dos::kOk;
  dos::remove(fresh.c_str());
  return false;
}

}  // namespace

int copy_back(const char* library_path, const char* temporary_path) {
  uint16_t source, destination;
  if (!dos::is_claimed(temporary_path) || dos::open(temporary_path, dos::kRead, &source) != dos::kOk) {
    dos::print(dosrt::cp932("Can't read temporary file '%s'\n"), temporary_path);
    return kept(library_path, temporary_path);
  }
  std::string fresh;
  if (open_destination(library_path, &fresh, &destination) != dos::kOk) {
    dos::close(source);
    dos::print(dosrt::cp932("Can't creat file '%s'\n"), library_path);
    return kept(library_path, temporary_path);
  }
  bool ok = copy_into(source, destination, library_path, fresh);
  dos::close(source);
  if (!ok) return kept(library_path, temporary_path);
  dos::remove(temporary_path);
  return 0;
}

}  // namespace bankman
