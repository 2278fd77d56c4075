#include "bankman/messages.h"

#include <string>

#include "bankman/version.h"
#include "dosrt/dos/console.h"
#include "dosrt/host/codepage.h"

namespace bankman {

namespace dos = dosrt::dos;
using dosrt::host::cp932;

void banner() {
  dos::print(cp932("music driver QORVZN VORX3.00 sound library manager BANKMAN version %1d.%02d%c\n"), kVersionMajor,
             kVersionMinor, kRevision);
  dos::print("%s\n", kCredit);
}

void usage() {
  dos::print("%s", cp932("Syntax ;\n"
                         "         bankman.exe <option> [libfile] [[cmd]filename]...\n"
                         "Option ;\n"
                         "Cmd    ;\n"
                         "         +         Add     sound object\n"
                         "         -         Delete  sound object\n"
                         "         *         Extract sound object\n"
                         "         -+ or +-  Replace sound object\n"
                         "         -* or *-  Extract and delete sound object\n"));
}

void library_heading(const char* path) { dos::print("%s:\n", path); }

void command_prefix_error(const char* argument) { dos::print(cp932("Command prefix error: %s\n"), argument); }

void cant_read_library(const char* path) { dos::print(cp932("Can't read library file '%s'.\n"), path); }

void new_library_file() { dos::print("%s", cp932("New library file.\n")); }

void damaged_library(const char* path) { dos::print(cp932("Damaged sound library file '%s'\n"), path); }

void refused_header(LisHeader header, const char* path, const LisVersion& version) {
  switch (header) {
    case LisHeader::kOk: return;
    case LisHeader::kNotLibrary:
    case LisHeader::kCutShort: dos::print(cp932("Not sound library(.lis) file '%s'\n"), path); return;
    case LisHeader::kWrongVersion:
      dos::print(cp932("Sound library file version error(ver.%d.%02d%c).\n"), version.major, version.minor,
                 version.revision);
      return;
    case LisHeader::kDamaged: damaged_library(path); return;
  }
}

void listing_heading() { dos::print("%s", cp932(" No_ Filename____ Driver-ID_______ Size(bytes)\n")); }

void listing_row(int number, const char* name, const char* driver_id, int64_t size) {
  dos::print(cp932(" %3d %-12s %-16s %11ld\n"), number, name, driver_id, long(size));
}

void file_not_found(const char* argument) { dos::print(cp932("Warning: file not found '%s'.\n"), argument); }

void not_sound_object(const char* argument) {
  dos::print(cp932("Warning: '%s' isn't sound object format\n"), argument);
}

void object_too_large(const char* argument) {
  dos::print(cp932("Warning: '%s' is too large for a sound library (2GB or more)\n"), argument);
}

void damaged_object(const char* argument) { dos::print(cp932("Damaged sound object file '%s'\n"), argument); }

void already_registered(const char* name) { dos::print(cp932("Warning: '%s' is already registerd.\n"), name); }

void not_replaced(const char* name) {
  dos::print(cp932("Warning: '%s' is not replaced, the old object is kept.\n"), name);
}

void cant_make_file() { dos::print("%s", cp932("Can't make file.\n")); }

void extracting(const char* name, int64_t size) { dos::print(cp932("%s: Extracting(%ldbytes)..."), name, long(size)); }

void extracted() { dos::print("%s", cp932("done\n")); }

void extraction_cut_short() { dos::print("\n"); }

void cant_write_extracted(const char* name) { dos::print(cp932("\nCan't write file '%s'\n"), name); }

void cant_create_temporary(const char* path) { dos::print(cp932("Can't creat temporary file '%s'\n"), path); }

void cant_write_temporary(const char* path) { dos::print(cp932("Can't write temporary file '%s'\n"), path); }

void cant_read_temporary(const char* path) { dos::print(cp932("Can't read temporary file '%s'\n"), path); }

void cant_create_file(const char* path) { dos::print(cp932("Can't creat file '%s'\n"), path); }

void cant_write_file(const char* path) { dos::print(cp932("Can't write file '%s'\n"), path); }

void no_memory_to_copy() { dos::print("%s", cp932("Not enough memory to copy the new library\n")); }

void kept_in_temporary(const char* library_path, const char* temporary_path) {
  dos::print(cp932("The new library for '%s' is kept in '%s'\n"), library_path, temporary_path);
}

void library_incomplete(const char* library_path, const char* temporary_path) {
  const std::string line = std::string("bankman: ") + library_path +
                           " is incomplete (it was being written over in place); the complete new library is in '" +
                           temporary_path + "'\n";
  dos::console_write(2, line.data(), line.size());
}

}  // namespace bankman
