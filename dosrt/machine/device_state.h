// What the chips keep in a persisted machine, and the hardware's start in
// each run.
//
// Guest memory is the whole image, so the chips' state is kept there, in
// the runtime's variables (layout.h): what software programmed into the
// interrupt controllers (vector bases, cascade, trigger mode, automatic EOI,
// the masks) and the timer (each counter's mode, access, BCD and count),
// port 61h's bits, and the real-time clock's registers A and B (its rate
// and its modes and interrupt enables).  The DMA controllers are not kept:
// their channels' programming would not fit in the record, so each run starts
// them as the BIOS leaves them.  A counter's phase is not kept: it counts from its
// count again when the next run starts, as after any pause.  Requests and
// interrupts in service are not kept either: each run starts between
// interrupts.  An image without the record (from before it was kept) gets
// the chips as the BIOS leaves them.  The tick count is not kept either:
// each run starts it from the host's clock, as the time between runs passed.
//
//   +0  "DV"         the record is there
//   +2  byte         version (2; 1 had no real-time clock)
//   +3  4 bytes x 2  master, slave: vector base, cascade, mask, bit 0 level
//                    triggered, bit 1 automatic EOI
//   +11 3 bytes x 3  counters 0-2: bits 0-2 mode, 3-4 access, 5 BCD, 6 a
//                    count was given; the count word (0 for 65536)
//   +20 byte         port 61h bits 0-3
//   +21 2 bytes      the real-time clock's registers A and B
#pragma once

namespace dosrt::machine {

// Starts the hardware of a run: the chips as the machine's record says
// (as the BIOS leaves them when there is none, and then the BIOS's ROM is
// put into the older machine: see bios_rom::install_into_older_machine()), the real-time clock at the
// host's date and time, and the tick count and
// midnight flag as the BIOS sets them at power-on: the time of day of the
// host's clock (DOSRT_CLOCK when set), the flag clear.
void start_hardware();
// Writes the chips' record into the machine, when it is booted and before
// it is saved; the tick count and midnight flag are cleared then, for the
// next run sets them.
void save_device_state();

}  // namespace dosrt::machine
