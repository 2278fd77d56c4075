#include "dosrt/dos/drives.h"

#include <algorithm>

#include "dosrt/dos/file_errors.h"
#include "dosrt/host/drives.h"
#include "dosrt/host/host_files.h"
#include "dosrt/host/paths.h"

namespace dosrt::dos {

namespace {

constexpr uint16_t kSectorSize = 512;
constexpr uint16_t kMostSectorsPerCluster = 64;
constexpr uint64_t kMostClusters = 0xFFFF;

// The letter of a drive a caller names (0 = current, 1 = A:), or 0.
char letter_of(uint8_t drive) {
  if (drive == 0) return host::current_drive();
  return drive <= kDriveCount ? char('A' + drive - 1) : 0;
}

}  // namespace

uint8_t current_drive() { return uint8_t(host::current_drive() - 'A'); }

void select_drive(uint8_t drive) {
  if (drive < kDriveCount) host::select_drive(char('A' + drive));
}

Error current_folder(uint8_t drive, std::string* folder) {
  const char letter = letter_of(drive);
  return letter && host::current_folder(letter, folder) == 0 ? kOk : kInvalidDrive;
}

Error change_folder(const char* path) { return host::change_folder(path) == 0 ? kOk : kPathNotFound; }

Error make_folder(const char* path) {
  int err = host::make_folder(path);
  return err ? error_from_errno(err, FileOp::kFolder) : kOk;
}

Error remove_folder(const char* path) {
  int err = host::remove_folder(path);
  return err ? error_from_errno(err, FileOp::kFolder) : kOk;
}

Error drive_letter(uint8_t drive, char* letter) {
  *letter = letter_of(drive);
  return *letter && host::drive_folder(*letter) ? kOk : kInvalidDrive;
}

Error disk_space(uint8_t drive, DiskSpace* space) {
  const char letter = letter_of(drive);
  uint64_t total = 0, free = 0;
  if (!letter || host::disk_space(letter, &total, &free) != 0) return kInvalidDrive;
  uint16_t sectors = 1;
  while (sectors < kMostSectorsPerCluster && total / (uint64_t(kSectorSize) * sectors) > kMostClusters) sectors *= 2;
  const uint64_t cluster = uint64_t(kSectorSize) * sectors;
  const uint64_t clusters = std::min(total / cluster, kMostClusters);
  *space = {sectors, uint16_t(std::min(free / cluster, clusters)), kSectorSize, uint16_t(clusters)};
  return kOk;
}

}  // namespace dosrt::dos
