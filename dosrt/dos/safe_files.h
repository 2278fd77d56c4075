// File operations for programs that must not lose a file or let a planted
// name redirect a write: a private temporary file, and replacing a file so
// that its name always stands for the old file or the whole new one.  Paths
// are DOS paths in CP932.
#pragma once
#include <cstdint>

#include "dosrt/dos/errors.h"
#include "dosrt/dos/streams.h"
#include "dosrt/host/safe_files.h"

namespace dosrt::dos {

// The run's private temporary file (see host::PrivateFile).  claim makes
// path, or empties it when it is this user's own writable regular file, and
// claims it for this run: a symbolic link at path is not followed, a file of
// another user, with other hard links or read-only (a kept file, see
// protect) is refused (kAccessDenied).  While another run holds the claim on
// it, this one waits (a note on standard error says so).  The name is
// resolved only then: the file is written through a stream and read back
// through a handle, both on the file claimed, and in the end it is removed,
// or kept for the user.  Destroying a claimed file that was not kept
// (discard) closes its stream and removes it.  Not copyable.
class PrivateFile {
 public:
  ~PrivateFile() { discard(); }

  Error claim(const char* path);
  // A binary stream that writes the file from its start; the object closes
  // it (close_stream, discard).  Null, and the file removed, when it cannot
  // be opened.
  File* open_stream();
  File* stream() const { return stream_; }
  // Flushes and closes the stream; -1 when its last bytes could not be
  // written.
  int close_stream();
  // A handle that reads the file from its start; the caller closes it.
  Error open_for_reading(uint16_t* handle);
  // Commits the file to the disk and makes it read-only: it holds something
  // that must outlive the run, and no later claim or leftover removal
  // touches it.  Also keeps it.
  Error protect();
  // Leaves the file where it is when the object goes: it holds what a
  // message points the user to.
  void keep() { kept_ = true; }
  // Deletes the file while its name still stands for it.
  Error remove();
  // Closes the stream and, unless the file is kept, deletes it.
  void discard();

 private:
  host::PrivateFile host_;
  File* stream_ = nullptr;
  bool kept_ = false;
};

// Deletes a leftover of an earlier run at path, a file no PrivateFile of
// this run claimed: only this user's own writable regular file with no other
// hard link that no run holds.
// kFileNotFound when nothing is there, kAccessDenied when it stays.
Error remove_leftover(const char* path);

// Locks the file at path for a run that is about to change it (see
// host/change_lock.h): waits, with a note on standard error, while another
// run holds it, and holds it until the process ends.  Runs that only read
// take no lock.
void lock_for_change(const char* path);

// The replacement of one file (see host::Replacement): begin resolves the
// name once and opens the file the new contents go to, as a DOS handle at
// offset 0; commit closes it and puts it in place.  Until the commit nothing
// under the name has changed, except in place, where the target itself is
// written.  Abandoning (or destroying) an uncommitted replacement removes its
// new file.
// Not copyable, as the host replacement it holds.
class Replacement {
 public:
  ~Replacement() { abandon(); }

  // kAccessDenied for a read-only or special target, or a folder that takes
  // no new file; the DOS error of the create otherwise.
  Error begin(const char* path);
  bool in_place() const { return host_.in_place(); }
  uint16_t handle() const { return handle_; }
  // In place, before the first byte is written: makes sure the disk takes
  // the new length (kHandleDiskFull, the target untouched, where it does
  // not); by rename nothing to do.
  Error reserve(uint64_t length);
  // kWriteFault or kHandleDiskFull when the last bytes or the commit to the
  // disk failed; the error of the rename otherwise.
  Error commit();
  void abandon();

 private:
  Error close_handle();

  host::Replacement host_;
  uint16_t handle_ = 0;
  bool open_ = false;
};

}  // namespace dosrt::dos
