// Folders made and removed under DOS paths.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "dosrt/base/characters.h"
#include "dosrt/host/drives.h"
#include "dosrt/host/folder_cache.h"
#include "dosrt/host/host_files.h"
#include "dosrt/host/paths.h"

namespace dosrt::host {

namespace {

bool same_folder(const std::string& host, const struct stat& target) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino;
}

// The drive a DOS path is on.
char drive_of(std::string_view dos) {
  return dos.size() >= 2 && dos[1] == ':' ? base::ascii_upper(dos[0]) : current_drive();
}

// DOS keeps a current folder on each drive, so that one is never removed.
bool is_current_folder(char letter, const struct stat& target) {
  std::string current;
  return map_existing(std::string(1, letter) + ":", &current) == 0 && same_folder(current, target);
}

// Nor is a drive's root: here the host folder the drive stands for.
bool is_drive_root(char letter, const struct stat& target) {
  const char* root = drive_folder(letter);
  return root && same_folder(root, target);
}

}  // namespace

int make_folder(std::string_view dos) {
  std::string host;
  if (int err = map_new(dos, &host)) return err;
  if (::mkdir(host.c_str(), 0777) != 0) return errno;
  note_created(host);
  return 0;
}

int remove_folder(std::string_view dos) {
  std::string host;
  if (int err = map_existing(dos, &host)) return err == ENOENT ? ENOTDIR : err;
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  const char letter = drive_of(dos);
  if (is_current_folder(letter, st)) return EBUSY;
  if (is_drive_root(letter, st)) return EACCES;
  if (::rmdir(host.c_str()) != 0) return errno == EEXIST ? ENOTEMPTY : errno;
  note_removed(host, true);
  return 0;
}

}  // namespace dosrt::host
