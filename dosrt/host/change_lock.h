// The lock a run that changes a file (a library, a bundle, a program to bind
// onto) holds on it from before it reads the file until the run ends, so that
// runs changing one file go one after the other, each working on the result
// of the one before, whatever else they share.  Readers take no lock.
//
// The lock is the file's own (flock on the file that the name, through any
// symbolic links, stands for), so no lock file is ever made, a read-only
// folder works, and a killed run's lock goes with it.  A run that replaces
// the file by a rename leaves its lock on the old file: a waiter that gets
// it checks that the name still stands for the file it locked, and waits
// again for the new one if not.  Where no file stands at the name yet, the
// folder it is to be made in is locked instead, until the file is there.
#pragma once
#include <string_view>

namespace dosrt::host {

// Takes the lock for the file dos (a DOS path) names, waiting while another
// run holds it with a note on standard error.  Held until the process ends.
// Where no lock can be had (a file system without locks, a file that cannot
// be opened at all, something else than a regular file), a note says so
// where it matters and the run goes on: what follows reports the file.
void lock_for_change(std::string_view dos);

// Gives up every lock taken (for in-process tests).
void release_change_locks();

}  // namespace dosrt::host
