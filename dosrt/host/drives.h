// DOS drives on the host: the current drive and each drive's current folder.
//
// A drive is a letter with a host folder (drive_folder in paths.h).  At the
// start of a run the current drive is the one whose folder holds the host's
// current folder, the longest such folder winning, else Z:, and its current
// folder is the host's current folder; every other drive is at its root.
// Once a drive is selected or a folder changed, the runtime keeps that state
// itself, and a relative path without a drive goes to the current drive's
// current folder.  The host's own current folder never changes, so host
// paths relative to it (settings, the machine image) keep their meaning.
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
#include <vector>

namespace dosrt::host {

// The current drive, 'A' to 'Z'.
char current_drive();
// Makes a drive with a folder the current one.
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
// the host's current folder).  Given below_root (for a path that steps back
// with ".."), *base is the drive's root and *below_root the components of
// the current folder below it; when the host's current folder lies on no
// drive, a path on the current drive starts there with none, so ".." never
// leaves it.
int path_start(char letter, bool absolute, std::string* base, std::vector<std::string>* below_root);

// Forgets the state that x86 code set up (for in-process tests).
void reset_drives();

}  // namespace dosrt::host
