// The BIOS's equipment, memory and system services (11h, 12h, 15h), the
// devices this PC does not have (13h disks, 14h serial ports, 17h
// printers), and the interrupts a program asks whether something is
// installed (2Fh multiplex, 33h mouse, 67h expanded memory): nothing is,
// and each answers as it does when nothing is.
#include "dosrt/bios/services.h"
#include "dosrt/machine/bios_data_area.h"
#include "dosrt/machine/bios_rom.h"
#include "dosrt/machine/trace.h"

namespace dosrt::bios {

namespace {

constexpr uint8_t kUnsupported = 0x86;    // int 15h: function not supported
constexpr uint8_t kBadCommand = 0x01;     // int 13h: invalid function
constexpr uint8_t kSerialTimeout = 0x80;  // int 14h: line status, time-out
constexpr uint8_t kPrinterTimeout = 0x01; // int 17h: printer status, time-out

void refuse_15h(base::Regs& r) {
  r.set_ah(kUnsupported);
  r.set_carry(true);
}

void extended_memory(base::Regs& r) {  // 88h: none above 1 MiB
  r.ax = 0;
  r.set_carry(false);
}

void configuration(base::Regs& r) {  // C0h
  r.es = machine::bios_rom::kSeg;
  r.bx = machine::bios_rom::kConfigTable;
  r.set_ah(0);
  r.set_carry(false);
}

void done(base::Regs& r) {  // the hooks a multitasker would take: nothing to do
  r.set_ah(0);
  r.set_carry(false);
}

void keyboard_intercept(base::Regs& r) { r.set_carry(true); }  // 4Fh: the key goes on as it is

constexpr Function kSystem[] = {
    {0x4F, keyboard_intercept, "keyboard intercept"},
    {0x80, done, "device open"},
    {0x81, done, "device close"},
    {0x82, done, "program termination"},
    {0x85, done, "system request key"},
    {0x88, extended_memory, "extended memory size"},
    {0x90, done, "device busy"},
    {0x91, done, "interrupt complete"},
    {0xC0, configuration, "system configuration"},
};

void refuse_13h(base::Regs& r) {
  r.set_ah(kBadCommand);
  r.set_carry(true);
}

void disk_status(base::Regs& r) {  // 01h: the last operation did nothing wrong
  r.set_ah(0);
  r.set_carry(false);
}

void no_drive(base::Regs& r) {  // 15h: drive type 0, no such drive
  r.set_ah(0);
  r.set_carry(false);
}

constexpr Function kDisk[] = {
    {0x01, disk_status, "disk status"},
    {0x15, no_drive, "drive type (none)"},
};

}  // namespace

void int11_equipment(base::Regs& regs) {
  machine::trace("int 11h equipment");
  regs.ax = machine::BiosDataArea{}.equipment();
}

void int12_memory_size(base::Regs& regs) {
  machine::trace("int 12h memory size");
  regs.ax = machine::BiosDataArea{}.memory_kib();
}

void int13_disk(base::Regs& regs) { dispatch(0x13, kDisk, regs, refuse_13h, "no disk: carry set, AH=01h"); }

void int14_serial(base::Regs& regs) {
  machine::trace("int 14h AH=%02Xh serial port (none: time-out)", regs.ah());
  regs.set_ah(kSerialTimeout);
}

void int15_system(base::Regs& regs) { dispatch(0x15, kSystem, regs, refuse_15h, "carry set, AH=86h"); }

void int17_printer(base::Regs& regs) {
  machine::trace("int 17h AH=%02Xh printer (none: time-out)", regs.ah());
  regs.set_ah(kPrinterTimeout);
}

void int2f_multiplex(base::Regs& regs) { machine::trace("int 2Fh AX=%04Xh multiplex (not installed)", regs.ax); }

void int33_mouse(base::Regs& regs) { machine::trace("int 33h AX=%04Xh mouse (no driver)", regs.ax); }

void int67_expanded_memory(base::Regs& regs) {
  machine::trace("int 67h AH=%02Xh expanded memory (no driver)", regs.ah());
}

}  // namespace dosrt::bios
