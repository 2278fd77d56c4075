// Booting the machine and keeping the persistent one between runs.
#pragma once
#include <string>

namespace dosrt::machine {

// A fresh machine in memory(): vectors at the runtime's stubs or a plain IRET,
// the runtime's variables, and one free block up to the top of conventional
// memory (DOSRT_MEMORY KiB when set).  No kernel.
void boot_machine();

enum class ImageLock { kShared, kExclusive };

// The image file: $DOSRT_MACHINE, else $XDG_RUNTIME_DIR/dosrt/machine, else
// /tmp/dosrt-<uid>/machine.
std::string persistent_machine_path();
// Takes the image's lock, held until the process ends, without reading the
// image (for replacing it).  False when there is nothing to lock: a reader
// whose image folder does not exist yet.
bool lock_persistent_machine(ImageLock lock);
// Takes the image's lock (held until the process ends) and loads the image into
// memory(); a missing image gives a freshly booted machine.  A damaged image
// ends the run through fatal() and is left untouched.
void load_persistent_machine(ImageLock lock);
// Writes memory() as the new image atomically (new file, flush, rename).
// Needs the exclusive lock; a failure ends the run through fatal().
void commit_persistent_machine();
// True while this process holds the image's exclusive lock.
bool persistent_machine_held_exclusively();
// Gives the lock back (for tests that load the machine more than once).
void release_persistent_machine();

}  // namespace dosrt::machine
