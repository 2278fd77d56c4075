#include "bankman/bankman.h"

#include <string>

#include "bankman/added_files.h"
#include "bankman/command_line.h"
#include "bankman/copy_back.h"
#include "bankman/lis_writer.h"
#include "bankman/listing.h"
#include "bankman/names.h"
#include "bankman/temporary_file.h"
#include "bankman/version.h"
#include "bankman/walk.h"
#include "dosrt/dos/console.h"
#include "dosrt/dos/process.h"
#include "dosrt/host/codepage.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

void print_banner() {
  dos::print(dosrt::cp932("music driver QORVZN VORX3.00 sound library manager BANKMAN version %1d.%02d%c\n"),
             kVersionMajor, kVersionMinor, kRevision);
  dos::print("%s\n", kCredit);
}

void print_usage() {
  dos::print("%s", dosrt::cp932("Syntax ;\n"
                          "         bankman.exe <option> [libfile] [[cmd]filename]...\n"
                          "Option ;\n"
                          "Cmd    ;\n"
                          "         +         Add     sound object\n"
                          "         -         Delete  sound object\n"
                          "         *         Extract sound object\n"
                          "         -+ or +-  Replace sound object\n"
                          "         -* or *-  Extract and delete sound object\n"));
}

// Writes the new library into the temporary file and puts it in place.
int rebuild(const char* library, const char* temporary_path, const CommandLists& lists) {
  dos::File* out = create_temporary(temporary_path);
  if (out == nullptr) {
    dos::print(dosrt::cp932("Can't creat temporary file '%s'\n"), temporary_path);
    return 1;
  }
  if (lis_write_header(out) != 0) temporary_write_failed();
  std::vector<Usability> checked = check_added_files(lists.add);
  walk_library(library, lists, checked);
  append_added_files(lists.add, checked);
  if (lis_write_end(out) != 0 || close_temporary() != 0) temporary_write_failed();
  return copy_back(library, temporary_path);
}

}  // namespace

int bankman_main(int argc, char** argv) {
  print_banner();
  int first = library_argument(argc, argv);
  if (first < 0) {
    // No argument at all, or options only: nothing names a library.
    print_usage();
    return 0;
  }
  char library[kDosPathMax + 1];
  library_path(argv[first], library);
  CommandLists lists;
  collect_commands(argc, argv, first + 1, &lists);
  dos::print("%s:\n", library);
  std::string temporary = temporary_path(dos::get_env("TMP"));
  if (lists.empty()) return list_library(library);
  return rebuild(library, temporary.c_str(), lists);
}

}  // namespace bankman
