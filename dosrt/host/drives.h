// DOS drives on the host: the current drive and each drive's current folder.
//
// A drive is a letter with a host folder (drive_folder in paths.h).  At the
// start of a run the current drive is the one whose folder holds the host's
// current folder, the longest such folder winning, else Z:.  The current
// drive's current folder is the host's current folder, so a relative path
// without a drive goes there; every other drive is at its root until
// change_folder moves it.  Once x86 code has selected a drive or changed a
// folder, the runtime keeps that state itself.
//
// Folders are named as DOS names them: CP932 components joined by "\", ""
// at the root, spelled as the host spells them.  Failures are errno values:
// ENODEV for a letter without a folder, ENOTDIR for a missing folder or one
// above the drive's root, ENAMETOOLONG for a folder whose name would pass 63
// bytes, EILSEQ for a name the code page cannot hold, ENOENT when the host's
// current folder lies on no drive.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace dosrt::host {

// The current drive, 'A' to 'Z'.
char current_drive();
// Makes a drive with a folder the current one; the host's current folder
// moves to that drive's current folder.
int select_drive(char letter);
// The current folder of a drive (either case).
int current_folder(char letter, std::string* folder);
// Changes the current folder of the drive the DOS path names (the current
// drive when it names none); the path must name an existing folder on that
// drive, relative to its current folder or from its root.
int change_folder(std::string_view dos);
// The size of the file system behind a drive and what this user may still
// fill of it, in bytes.
int disk_space(char letter, uint64_t* total, uint64_t* free);

// Where a DOS path starts (see split_dos_path): letter is its drive or 0,
// absolute whether a separator follows.  *base is the host folder ("" for
// the host's current folder), *depth the components below the drive's root
// there, or -1 where the host's own ".." rules (a relative path without a
// drive while the runtime has not taken over the state).
int path_start(char letter, bool absolute, std::string* base, int* depth);

// Forgets the state that x86 code set up (for in-process tests).
void reset_drives();

}  // namespace dosrt::host
