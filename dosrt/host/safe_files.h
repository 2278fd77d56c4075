// Host side of the files a program must not lose or let be redirected: the
// private temporary file and the replacement of a file.  Every call returns 0
// or an errno value; paths are DOS paths (CP932).
#pragma once
#include <sys/stat.h>

#include <cstdint>

#include <string>
#include <string_view>

namespace dosrt::host {

// A file private to this run (the temporary file).  claim maps the name once
// and creates or empties the file there without following a symbolic link;
// a file that is not this user's own writable, single-linked regular file is
// refused (EACCES).  A file another run has claimed is waited for, with a
// note on standard error; what that run leaves is taken over.  The object
// then holds the file open, with the claim (a lock) on it, and every later
// step works on that open file, or, where it acts by name (keep, remove),
// first makes sure the name still stands for it.  The claim lasts until the
// file is removed or the object goes; the file itself is only ever removed
// when asked.  Honours DOSRT_FAULT: the claim as one create, each open as
// one open.
class PrivateFile {
 public:
  PrivateFile() = default;
  ~PrivateFile();
  PrivateFile(const PrivateFile&) = delete;
  PrivateFile& operator=(const PrivateFile&) = delete;

  int claim(std::string_view dos);
  bool claimed() const { return fd_ >= 0; }
  // A further descriptor of the claimed file, to read and write it (a
  // duplicate: all of them share one position in the file).
  int open(int* fd) const;
  // Commits the file to the disk and makes it read-only, so that no later
  // run takes it over or removes it as a leftover.  ENOENT when the name no
  // longer stands for it.
  int keep();
  // Removes the file, and with it the claim, while the name stands for it
  // (ENOENT, and nothing removed, when it does not).
  int remove();

 private:
  // True while the host path still names, without a link on the last step,
  // the claimed file.
  bool still_named() const;

  int fd_ = -1;  // holds the lock
  std::string host_;
  struct stat st_ {};
};
// Removes what an earlier run left at dos: only this user's writable,
// single-linked regular file that no run holds.  ENOENT when nothing is
// there; EACCES, leaving it alone, for anything else (a link, a kept file,
// another user's file, one that a running program holds).
int remove_leftover_file(std::string_view dos);

// One file put in place of another, so that its name always stands for the
// old file or the whole new one.  begin resolves the name once, following
// symbolic links to the file they name, and the object carries that file's
// folder and its own open file through to commit:
//  - by rename: a new file in the target's folder, committed to the disk and
//    renamed over the target (or made under its name when there is none);
//  - in place, where a rename would not replace the file whole (other hard
//    links, another user's file): the target itself, written over from its
//    start and cut to its new length at the commit.
// A read-only target, one that is not a regular file, or a folder that takes
// no new file is refused (EACCES and the like).  Honours DOSRT_FAULT as one
// create.
class Replacement {
 public:
  Replacement() = default;
  ~Replacement() { abandon(); }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  int begin(std::string_view dos);
  bool in_place() const { return in_place_; }
  // The file the new contents are written to, at offset 0; the object keeps
  // it open until commit or abandon.
  int fd() const { return fd_; }
  // In place, before anything is written: makes sure the disk takes the new
  // length, so that writing it over the target cannot find the disk full
  // midway.  ENOSPC (and the target untouched) where it does not.  A file
  // system that cannot reserve is asked for its free space instead.  By
  // rename there is nothing to make sure of: a full disk only fails the new
  // file.
  int reserve(uint64_t length);
  // By rename: gives the new file the target's permissions, commits it and
  // renames it over the target.  In place: cuts the target at the current
  // position of fd() and commits it.  On failure the new file is removed.
  int commit();
  // Removes a new file that was not committed; an in-place target stays as
  // it was written.
  void abandon();

 private:
  int open_fresh();
  void close_all();
  std::string in_folder(const std::string& name) const;  // its host path

  int folder_ = -1;  // the target's folder, open for the whole replacement
  int fd_ = -1;
  std::string folder_path_, target_name_, fresh_name_;
  bool target_exists_ = false, in_place_ = false;
  struct stat target_ {};
};

}  // namespace dosrt::host
