// DOS's character devices: the names that stand for them in any folder, and
// the device information word each gives (function 44h 00h).
#pragma once
#include <cstdint>
#include <string_view>

#include "dosrt/dos/errors.h"

namespace dosrt::dos {

enum class Device : uint8_t {
  kNone,  // a file, not a device
  kCon,   // the console: standard input and standard output
  kNul,   // reads end at once, writes vanish
  kAux,   // the first serial port; the host has none behind it
  kPrn,   // the first printer port; the host has none behind it
};

// The bits of the device information word.  For a device the high byte is
// that of its driver's attribute word.
enum DeviceBits : uint16_t {
  kConsoleInput = 0x0001,
  kConsoleOutput = 0x0002,
  kNulDevice = 0x0004,
  kClockDevice = 0x0008,
  kSpecialDevice = 0x0010,    // output through interrupt 29h
  kRawMode = 0x0020,          // binary: no ^C, ^Z or line editing
  kNotAtEnd = 0x0040,         // a device's input has not ended; for a file, not written yet
  kIsDevice = 0x0080,
  kOutputUntilBusy = 0x2000,
  kCharacterDevice = 0x8000,
};

// The word a device's handle starts with: CON 80D3h, NUL 8084h, AUX 80C0h,
// PRN A0C0h.
uint16_t device_word(Device device);

// Which device a DOS path names: its last component's name before any
// extension is CON, NUL, AUX, PRN, COM1 to COM4 (AUX) or LPT1 to LPT3 (PRN),
// in any case, in any folder that exists ("X:\NUL", "C:\DIR\CON.TXT").  A
// file of that name on the host is never used for it.  kNone for every other
// name; a device name in a missing folder is kPathNotFound, on a drive
// without a folder kInvalidDrive.
Error device_named(const char* path, Device* device);
// Whether a file name (a path's last component) is one DOS reads as a device.
bool is_device_name(std::string_view name);
// kOk for a path that names no device, kAccessDenied for one that does (it
// cannot be deleted, renamed or made a file), else device_named's error.
Error refuse_device(const char* path);

}  // namespace dosrt::dos
