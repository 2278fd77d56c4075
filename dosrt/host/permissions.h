// What DOS's read-only attribute stands for on the host.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace dosrt::host {

// A file is read-only for DOS when it has no write bit at all, or when this
// user may not write it.  The directory search shows it with attribute 01h,
// and a create or an open for writing is refused, as DOS refuses them, also
// for a user (root) whom the host would let write a file without write bits.
// path is relative to the folder dirfd (AT_FDCWD: the current folder).
bool is_read_only(int dirfd, const char* path, const struct stat& st);

// The same answer for the files of one folder being listed, without asking
// the host again where the file's status tells it for certain: a file of this
// user with its owner write bit set, not immutable, on the folder's file
// system when that takes writes, is writable.  Any other file is asked about.
class ListedFolder {
 public:
  explicit ListedFolder(int dirfd);
  bool is_read_only(const char* name, const struct statx& stx) const;

 private:
  int dirfd_;
  dev_t device_ = 0;
  bool takes_writes_ = false;  // the folder's file system is mounted for writing
  uid_t user_;
};

}  // namespace dosrt::host
