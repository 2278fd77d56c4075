#include "dosrt/host/path_fit.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "dosrt/base/characters.h"
#include "dosrt/host/paths.h"
#include "dosrt/host/run_drives.h"

namespace dosrt::host {

namespace {

size_t drive_length(std::string_view dos) {
  return dos.size() >= 2 && dos[1] == ':' && base::ascii_upper(dos[0]) >= 'A' && base::ascii_upper(dos[0]) <= 'Z' ? 2
                                                                                                                  : 0;
}

// Where the last component starts: after the last separator (by the
// Shift-JIS rule), else after the drive.
size_t name_start(std::string_view dos) {
  size_t start = drive_length(dos);
  for (size_t i = start; i < dos.size(); i += base::sjis_char_length(dos.data(), i, dos.size()))
    if (base::is_path_separator(dos[i])) start = i + 1;
  return start;
}

// A path that says it names a folder: it ends in a separator, ".", "..", or
// is a drive alone.
bool says_folder(std::string_view dos) {
  std::string_view name = dos.substr(name_start(dos));
  return name.empty() || name == "." || name == "..";
}

bool names_existing_folder(std::string_view dos) {
  std::string host;
  struct stat st;
  return map_existing(dos, &host) == 0 && ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The absolute host folder a DOS folder text leads to, links resolved.
bool host_folder_of(std::string_view folder, std::string* host) {
  std::string mapped;
  if (map_existing(folder.empty() ? std::string_view(".") : folder, &mapped) != 0) return false;
  char real[PATH_MAX];
  if (!::realpath(mapped.c_str(), real)) return false;
  *host = real;
  return true;
}

}  // namespace

bool fits_dos_limits(std::string_view dos, bool names_folder) {
  const size_t drive = drive_length(dos);
  size_t folder = name_start(dos) - drive;
  if (names_folder && !says_folder(dos)) folder = dos.size() - drive + 1;
  return dos.size() <= kDosPathLimit && folder <= kDosFolderLimit;
}

std::string fit_dos_limits(const std::string& dos, std::string* fitted, char* letter) {
  *letter = 0;
  // Only a path near the limits can be a folder that would not fit.
  const bool long_enough = dos.size() - drive_length(dos) + 1 > kDosFolderLimit;
  const bool folder = says_folder(dos) || (long_enough && names_existing_folder(dos));
  if (fits_dos_limits(dos, folder)) {
    *fitted = dos;
    return "";
  }
  const bool whole = says_folder(dos);
  const std::string rest = whole ? std::string() : dos.substr(name_start(dos));
  if (!fits_dos_limits("A:\\" + rest, folder)) return "its name is too long for DOS even at the root of a drive";
  std::string host;
  if (!host_folder_of(whole ? dos : dos.substr(0, name_start(dos)), &host))
    return "its folder is not there to be given a drive of its own";
  *letter = give_folder_a_drive(host);
  if (!*letter) return "no drive letter is free for its folder " + host;
  *fitted = std::string(1, *letter) + ":\\" + rest;
  return "";
}

}  // namespace dosrt::host
