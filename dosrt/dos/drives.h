// Drives and folders (functions 0Eh, 19h, 39h-3Bh, 47h) and the free
// space of a drive (36h), on the host's drives (dosrt/host/drives.h).  Drive
// numbers count from 0 = A: where DOS reports a drive, and from 1 = A: where
// a caller names one, 0 standing for the current drive.
#pragma once
#include <cstdint>
#include <string>

#include "dosrt/dos/errors.h"

namespace dosrt::dos {

// The drive letters DOS offers, A: to Z:.
inline constexpr uint8_t kDriveCount = 26;

uint8_t current_drive();                // 19h: 0 = A:
// 0Eh (0 = A:): a drive without a folder leaves the current drive as it is.
void select_drive(uint8_t drive);
// 47h: the folder without drive and leading "\" ("" at the root), at most
// 63 bytes; kInvalidDrive for a drive without a folder, or one whose current
// folder DOS cannot name.
Error current_folder(uint8_t drive, std::string* folder);
// 3Bh: kPathNotFound for a missing folder, one above the drive's root or
// with a name longer than 63 bytes, and for a drive without a folder.
Error change_folder(const char* path);

// 39h and 3Ah: a folder made or removed.  kPathNotFound for a missing
// folder on the way (or, removing, a name that is no folder), kAccessDenied
// when the name is taken, the folder is not empty or is a drive's root,
// kCurrentDirectory for the current folder of its drive.
Error make_folder(const char* path);
Error remove_folder(const char* path);

// The letter of a drive a caller names (0 = current, 1 = A:); kInvalidDrive
// for one without a folder.
Error drive_letter(uint8_t drive, char* letter);

// 36h: the drive's size and free space as DOS counts them, in 512-byte
// sectors and clusters of at most 64 sectors, each count clamped to FFFFh
// clusters (so at most 2 GiB).
struct DiskSpace {
  uint16_t sectors_per_cluster, free_clusters, bytes_per_sector, total_clusters;
};
Error disk_space(uint8_t drive, DiskSpace* space);

}  // namespace dosrt::dos
