// The BIOS's services behind the vectors that point into its ROM
// (dosrt/machine/bios_rom.h): video, equipment, memory, disk, serial and
// printer ports, system services, keyboard, time of day, the processor's
// faults that end a call, and the quiet answers of the system's multiplex,
// mouse and expanded-memory interrupts when nothing is installed.
#pragma once

namespace dosrt::bios {

// Registers the native services behind the BIOS's stubs.
void register_bios_services();

}  // namespace dosrt::bios
