#include "bankman/bankman.h"

#include <string>

#include "bankman/command_line.h"
#include "bankman/fatal_end.h"
#include "bankman/listing.h"
#include "bankman/messages.h"
#include "bankman/names.h"
#include "bankman/rebuild.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/process.h"

namespace bankman {

namespace dos = dosrt::dos;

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
  const std::string temporary = temporary_path(dos::get_env("TMP"));
  remove_leftover_at_end(temporary.c_str());
  if (lists.empty()) return list_library(library);
  Rebuild rebuild(library, temporary.c_str(), lists);
  return rebuild.run();
}

}  // namespace bankman
