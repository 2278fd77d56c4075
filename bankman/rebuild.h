// A rebuild of a library, one object from the first step to the last.  The
// new library goes into the run's temporary file: its header; the old
// library walked, each entry extracted, deleted, given up for an added file
// of its name or copied; the added files appended; the given-up objects no
// appended file took carried back; the end marker.  It is then copied back
// under the library's name.  The steps live in the files named beside them.
#pragma once
#include <cstdint>
#include <vector>

#include "bankman/added_files.h"
#include "bankman/command_line.h"
#include "bankman/given_up.h"
#include "bankman/name_index.h"
#include "dosrt/dos/safe_files.h"

namespace bankman {

class Rebuild {
 public:
  // The DOS paths of the library and of the temporary file; lists outlives
  // the object.
  Rebuild(const char* library_path, const char* temporary_path, const CommandLists& lists);
  ~Rebuild();
  Rebuild(const Rebuild&) = delete;
  Rebuild& operator=(const Rebuild&) = delete;

  // The run's status; a fatal failure ends the run instead (fatal_end),
  // after its message.
  int run();

 private:
  // What becomes of an old object of the library.
  enum class Fate {
    kKept,        // it goes into the new library
    kDeleted,     // left out ("-name")
    kReplaced,    // left out, silently, for the added file of a replacement ("-+name")
    kAddedAgain,  // left out, with a warning, for an added file of its name ("+name")
  };
  // The one decision about an old object, by its name: a plain deletion
  // wins; else the object is replaced while an added file of its name is
  // usable, as last checked (after the append: only a file really appended).
  // *added (may be null) gets the argument of that file.
  Fate fate(const char* name, const char** added = nullptr) const;

  // rebuild.cpp: the temporary file and the header, and the end marker.
  int begin();
  void end();
  void temporary_write_failed() const;

  // added_files.cpp: the added files checked before the walk, appended
  // after it.  check_again: the files of a name an extraction may just have
  // written.
  void check_added();
  void check_again(const char* name);
  void append_added();
  void append_one(size_t index);

  // walk.cpp: the old library into the temporary file.
  void walk();
  void handle_entry(RecordStream& library, int64_t start, uint8_t marker, const lis_entry& entry);
  void copy_kept(RecordStream& library);
  void keep_entry(RecordStream& library, int64_t start, const lis_entry& entry);

  // given_up.cpp: the given-up objects no appended file took; how many.
  int carry_back();

  // copy_back.cpp: the new library under the library's name.
  int copy_back();
  int copy_into(uint16_t source);
  int keep_in_temporary();
  int cannot_read_temporary(bool written_over = false);
  int cannot_write(bool written_over = false);
  void note_incomplete(bool written_over) const;

  const char* library_path_;
  const CommandLists& lists_;
  NameIndex extract_, remove_, add_;  // the lists' positions by object name
  std::vector<Usability> checked_;    // per added file, as last checked
  GivenUp given_up_;
  const char* temporary_path_;
  dosrt::dos::PrivateFile temporary_;
  dosrt::dos::Replacement library_;
  // Entries kept unchanged, one after the other, are library bytes
  // [kept_from_, kept_to_) that go to the temporary file in one copy.
  int64_t kept_from_ = 0, kept_to_ = 0;
};

}  // namespace bankman
