// Drives a run gives host folders of its own.
//
// A path below a deep host folder would not fit DOS's limits as a Z: path;
// its folder then becomes the root of a free drive for the run, so the
// program sees "Y:\music", and every DOS path service maps the letter back
// (drive_folder in paths.h).  A free letter is one without DOSRT_DRIVE_X,
// from Y: down to A: (Z: is the host root while DOSRT_DRIVE_Z is unset).
// Nothing outside the run keeps the letters.
#pragma once
#include <string>

namespace dosrt::host {

// The letter whose root is host_folder (an absolute host path): the one it
// has already, else the next free one; 0 when no letter is free.
char give_folder_a_drive(const std::string& host_folder);
// The folder of a drive given for the run, null for any other letter.
const char* run_drive_folder(char letter);
// Takes the drives back (for in-process tests).
void forget_run_drives();

}  // namespace dosrt::host
