#include "bankman/bankman.h"

#include "bankman/added_files.h"
#include "bankman/command_line.h"
#include "bankman/copy_back.h"
#include "bankman/format/lis_writer.h"
#include "bankman/listing.h"
#include "bankman/messages.h"
#include "bankman/names.h"
#include "bankman/temporary_file.h"
#include "bankman/walk.h"
#include "dosrt/dos/failure_reason.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/process.h"
#include "dosrt/dos/safe_files.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

// Writes the new library into the temporary file and puts it in place.
int rebuild(const char* library, const CommandLists& lists) {
  // Another run changing the library goes first; this one then works on its result.
  dos::lock_for_change(library);
  dos::File* out = create_temporary();
  if (out == nullptr) {
    cant_create_temporary(temporary_file_path());
    dos::note_failure("bankman", temporary_file_path());
    return 1;
  }
  if (lis_write_header(out) != 0) {
    temporary_write_failed();
    fatal_end();
  }
  std::vector<Usability> checked = check_added_files(lists.add);
  GivenUp given_up;
  walk_library(library, lists, &checked, &given_up);
  NameIndex appended;
  append_added_files(lists.add, checked, &appended);
  int carried_back = carry_back_unreplaced(&given_up, library, appended);
  if (lis_write_end(out) != 0 || close_temporary() != 0) {
    temporary_write_failed();
    fatal_end();
  }
  int status = copy_back(library);
  // A replacement that did not arrive is a failure, though nothing was lost.
  return carried_back > 0 ? 1 : status;
}

}  // namespace

int bankman_main(int argc, char** argv) {
  banner();
  int first = library_argument(argc, argv);
  if (first < 0) {
    // No argument at all, or options only: nothing names a library.
    usage();
    return 0;
  }
  char library[kDosPathMax + 1];
  library_path(argv[first], library);
  note_if_cut(argv[first], ".lis", library);
  if (!dos::exists(library)) note_longer_name(argv[first], ".lis", library);
  CommandLists lists;
  collect_commands(argc, argv, first + 1, &lists);
  library_heading(library);
  set_temporary_path(temporary_path(dos::get_env("TMP")).c_str());
  if (lists.empty()) return list_library(library);
  return rebuild(library, lists);
}

}  // namespace bankman
