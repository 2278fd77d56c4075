// Interrupt 21h: drives, folders and free space.
#include <algorithm>
#include <string>

#include "dosrt/dos/drives.h"
#include "dosrt/dos/int21_regs.h"
#include "dosrt/dos/int21_services.h"

namespace dosrt::dos::int21 {

namespace {

// What 47h writes at most: 63 bytes and the NUL.
constexpr size_t kFolderBuffer = 64;

}  // namespace

void fn_select_drive(base::Regs& r) {  // 0Eh: DL = drive (0 = A:); AL = the number of drive letters
  select_drive(r.dl());
  r.set_al(kDriveCount);
}

void fn_current_drive(base::Regs& r) { r.set_al(current_drive()); }  // 19h

void fn_free_space(base::Regs& r) {  // 36h: DL = drive (0 = current); AX = FFFFh for an invalid drive
  DiskSpace space{};
  if (disk_space(r.dl(), &space) != kOk) {
    r.ax = 0xFFFF;
    return;
  }
  r.ax = space.sectors_per_cluster;
  r.bx = space.free_clusters;
  r.cx = space.bytes_per_sector;
  r.dx = space.total_clusters;
}

void fn_make_folder(base::Regs& r) {  // 39h
  std::string path;
  if (!guest_path(ds_dx(r), path)) return fail(r, kPathNotFound);
  finish(r, make_folder(path.c_str()));
}

void fn_remove_folder(base::Regs& r) {  // 3Ah
  std::string path;
  if (!guest_path(ds_dx(r), path)) return fail(r, kPathNotFound);
  finish(r, remove_folder(path.c_str()));
}

void fn_change_folder(base::Regs& r) {  // 3Bh
  std::string path;
  if (!guest_path(ds_dx(r), path)) return fail(r, kPathNotFound);
  finish(r, change_folder(path.c_str()));
}

void fn_current_folder(base::Regs& r) {  // 47h: DL = drive (0 = current), DS:SI = 64 bytes
  std::string folder;
  Error e = current_folder(r.dl(), &folder);
  if (e != kOk) return fail(r, e);
  folder.resize(std::min(folder.size(), kFolderBuffer - 1));
  base::memory().write(base::FarPtr{r.si, r.ds}, folder.c_str(), folder.size() + 1);
  r.ax = 0x0100;
  succeed(r);
}

}  // namespace dosrt::dos::int21
