// Interrupt 21h, function 44h: device information of a handle and what a
// program may ask about a drive.
#include "dosrt/dos/drives.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/int21_regs.h"
#include "dosrt/dos/int21_services.h"

namespace dosrt::dos::int21 {

namespace {

// A local drive's attribute word (44h 09h): opens and closes reported, 32-bit
// sector numbers; neither remote (bit 12) nor substituted (bit 15).
constexpr uint16_t kLocalDrive = 0x0802;

void device_information(base::Regs& r) {  // 00h
  uint16_t info = 0;
  Error e = device_info(r.bx, &info);
  if (e == kOk) r.dx = info;
  finish(r, e);
}

void set_device_information(base::Regs& r) { finish(r, set_device_info(r.bx, r.dx)); }  // 01h

// A: and B: are the drives of removable disks; every other one is fixed.
void removable(base::Regs& r) {  // 08h: BL = drive (0 = current); AX = 0 removable, 1 fixed
  char letter = 0;
  if (Error e = drive_letter(r.bl(), &letter)) return fail(r, e);
  r.ax = letter == 'A' || letter == 'B' ? 0 : 1;
  succeed(r);
}

void remote(base::Regs& r) {  // 09h: BL = drive; DX = its attribute word
  char letter = 0;
  if (Error e = drive_letter(r.bl(), &letter)) return fail(r, e);
  r.dx = kLocalDrive;
  succeed(r);
}

void logical_drive_map(base::Regs& r) {  // 0Eh: BL = drive; AL = 0, one letter per drive
  char letter = 0;
  if (Error e = drive_letter(r.bl(), &letter)) return fail(r, e);
  r.set_al(0);
  succeed(r);
}

struct Subfunction {
  uint8_t al;
  void (*run)(base::Regs&);
};

constexpr Subfunction kSubfunctions[] = {
    {0x00, device_information}, {0x01, set_device_information}, {0x08, removable}, {0x09, remote},
    {0x0E, logical_drive_map},
};

}  // namespace

void fn_ioctl(base::Regs& r) {  // 44h
  for (const Subfunction& s : kSubfunctions)
    if (s.al == r.al()) return s.run(r);
  fail(r, kInvalidFunction);
}

}  // namespace dosrt::dos::int21
