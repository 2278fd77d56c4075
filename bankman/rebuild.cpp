#include "bankman/rebuild.h"

#include "bankman/fatal_end.h"
#include "bankman/format/lis_writer.h"
#include "bankman/messages.h"
#include "dosrt/dos/failure_reason.h"

namespace bankman {

namespace dos = dosrt::dos;

Rebuild::Rebuild(const char* library_path, const char* temporary_path, const CommandLists& lists)
    : library_path_(library_path), lists_(lists), temporary_path_(temporary_path) {
  for (size_t i = 0; i < lists.extract.size(); ++i) extract_.add(lists.extract[i], i);
  for (size_t i = 0; i < lists.remove.size(); ++i) remove_.add(lists.remove[i].text, i);
  for (size_t i = 0; i < lists.add.size(); ++i) add_.add(lists.add[i], i);
}

Rebuild::~Rebuild() { discard_at_end(nullptr); }

int Rebuild::run() {
  // Another run changing the library goes first; this one then works on its result.
  dos::lock_for_change(library_path_);
  if (begin() != 0) return 1;
  check_added();
  walk();
  append_added();
  int carried_back = carry_back();
  end();
  int status = copy_back();
  // A replacement that did not arrive is a failure, though nothing was lost.
  return carried_back > 0 ? 1 : status;
}

Rebuild::Fate Rebuild::fate(const char* name, const char** added) const {
  if (const std::vector<size_t>* hits = remove_.find(name))
    for (size_t i : *hits)
      if (lists_.remove[i].replaced_by < 0) return Fate::kDeleted;
  const std::vector<size_t>* hits = add_.find(name);
  if (hits == nullptr) return Fate::kKept;
  for (size_t i : *hits) {
    if (checked_[i] != Usability::kUsable) continue;
    if (added != nullptr) *added = lists_.add[i];
    // Any deletion of the name left here is the replacement's own.
    return remove_.find(name) != nullptr ? Fate::kReplaced : Fate::kAddedAgain;
  }
  return Fate::kKept;
}

int Rebuild::begin() {
  if (temporary_.claim(temporary_path_) != dos::kOk || temporary_.open_stream() == nullptr) {
    cant_create_temporary(temporary_path_);
    dos::note_failure("bankman", temporary_path_);
    return -1;
  }
  discard_at_end(&temporary_);
  if (lis_write_header(temporary_.stream()) != 0) {
    temporary_write_failed();
    fatal_end();
  }
  return 0;
}

void Rebuild::end() {
  if (lis_write_end(temporary_.stream()) != 0 || temporary_.close_stream() != 0) {
    temporary_write_failed();
    fatal_end();
  }
}

void Rebuild::temporary_write_failed() const {
  cant_write_temporary(temporary_path_);
  dos::note_failure("bankman", temporary_path_);
}

}  // namespace bankman
