#include "dosrt/machine/bios_rom.h"

#include "dosrt/machine/interrupts.h"

namespace dosrt::machine::bios_rom {

namespace {

// An interrupt of the first controller that nobody hooked: the in-service
// register tells which line it was; that line is masked and the interrupt
// ended, and the line's bit goes to 0040:006Bh (FFh when no line was in
// service: the interrupt came from software).
constexpr uint8_t kUnexpectedIrqCode[] = {
    0x50,                    // E410  push ax
    0x1E,                    // E411  push ds
    0xB0, 0x0B,              // E412  mov al, 0Bh      ; OCW3: read the in-service register
    0xE6, 0x20,              // E414  out 20h, al
    0xE4, 0x20,              // E416  in al, 20h
    0x88, 0xC4,              // E418  mov ah, al
    0x84, 0xE4,              // E41A  test ah, ah
    0x74, 0x0C,              // E41C  jz E42A
    0xE4, 0x21,              // E41E  in al, 21h       ; mask the line
    0x08, 0xE0,              // E420  or al, ah
    0xE6, 0x21,              // E422  out 21h, al
    0xB0, 0x20,              // E424  mov al, 20h      ; end of interrupt
    0xE6, 0x20,              // E426  out 20h, al
    0xEB, 0x02,              // E428  jmp E42C
    0xB4, 0xFF,              // E42A  mov ah, 0FFh
    0x53,                    // E42C  push bx
    0xBB, 0x40, 0x00,        // E42D  mov bx, 0040h
    0x8E, 0xDB,              // E430  mov ds, bx
    0x88, 0x26, 0x6B, 0x00,  // E432  mov [006Bh], ah
    0x5B,                    // E436  pop bx
    0x1F,                    // E437  pop ds
    0x58,                    // E438  pop ax
    0xCF,                    // E439  iret
};

// The same for the second controller, which ends the interrupt at both.
constexpr uint8_t kUnexpectedIrqSlaveCode[] = {
    0x50,        // E440  push ax
    0x1E,        // E441  push ds
    0xB0, 0x0B,  // E442  mov al, 0Bh
    0xE6, 0xA0,  // E444  out 0A0h, al
    0xE4, 0xA0,  // E446  in al, 0A0h
    0x88, 0xC4,  // E448  mov ah, al
    0x84, 0xE4,  // E44A  test ah, ah
    0x74, 0xDC,  // E44C  jz E42A
    0xE4, 0xA1,  // E44E  in al, 0A1h
    0x08, 0xE0,  // E450  or al, ah
    0xE6, 0xA1,  // E452  out 0A1h, al
    0xB0, 0x20,  // E454  mov al, 20h
    0xE6, 0xA0,  // E456  out 0A0h, al
    0xE6, 0x20,  // E458  out 20h, al
    0xEB, 0xD0,  // E45A  jmp E42C
};

// The timer's interrupt: the tick count at 0040:006Ch goes up by one; at
// 1800B0h (24 hours) it starts again at 0 and the midnight flag at
// 0040:0070h is set.  Then interrupt 1Ch for the software that hooks it, and
// the end of the interrupt.
constexpr uint8_t kTimerTickCode[] = {
    0x1E,                          // E460  push ds
    0x50,                          // E461  push ax
    0xB8, 0x40, 0x00,              // E462  mov ax, 0040h
    0x8E, 0xD8,                    // E465  mov ds, ax
    0x83, 0x06, 0x6C, 0x00, 0x01,  // E467  add word [006Ch], 1
    0x83, 0x16, 0x6E, 0x00, 0x00,  // E46C  adc word [006Eh], 0
    0x83, 0x3E, 0x6E, 0x00, 0x18,  // E471  cmp word [006Eh], 18h
    0x75, 0x15,                    // E476  jne E48D
    0x81, 0x3E, 0x6C, 0x00, 0xB0, 0x00,  // E478  cmp word [006Ch], 00B0h
    0x75, 0x0D,                    // E47E  jne E48D
    0x31, 0xC0,                    // E480  xor ax, ax
    0xA3, 0x6C, 0x00,              // E482  mov [006Ch], ax
    0xA3, 0x6E, 0x00,              // E485  mov [006Eh], ax
    0xC6, 0x06, 0x70, 0x00, 0x01,  // E488  mov byte [0070h], 1
    0xCD, 0x1C,                    // E48D  int 1Ch
    0xB0, 0x20,                    // E48F  mov al, 20h      ; end of interrupt
    0xE6, 0x20,                    // E491  out 20h, al
    0x58,                          // E493  pop ax
    0x1F,                          // E494  pop ds
    0xCF,                          // E495  iret
};

// Bytes that follow, model, submodel, revision, feature bytes: a second
// interrupt controller and a real-time clock are present.
constexpr uint8_t kConfigTableBytes[] = {0x08, 0x00, kModelAt, kSubmodel, kRevision, 0x60, 0, 0, 0, 0};

// Step rate and head unload, head load and DMA, motor off delay, 512-byte
// sectors, 15 sectors a track, gap, data length, format gap, fill byte, head
// settle time, motor start time: a high-density 5.25-inch drive.
constexpr uint8_t kDisketteTableBytes[] = {0xDF, 0x02, 0x25, 0x02, 0x0F, 0x1B, 0xFF, 0x54, 0xF6, 0x0F, 0x08};

// The CRT controller's registers for 40 x 25 text, 80 x 25 text, graphics
// and monochrome text; the bytes of a screen per pair of modes; the columns
// and the mode control register of modes 0-7.
constexpr uint8_t kVideoTableBytes[] = {
    0x38, 0x28, 0x2D, 0x0A, 0x1F, 0x06, 0x19, 0x1C, 0x02, 0x07, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00,
    0x71, 0x50, 0x5A, 0x0A, 0x1F, 0x06, 0x19, 0x1C, 0x02, 0x07, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00,
    0x38, 0x28, 0x2D, 0x0A, 0x7F, 0x06, 0x64, 0x70, 0x02, 0x01, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00,
    0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x08, 0x00, 0x10, 0x00, 0x40, 0x00, 0x40,
    40, 40, 80, 80, 40, 40, 80, 80,
    0x2C, 0x28, 0x2D, 0x29, 0x2A, 0x2E, 0x1E, 0x29,
};

constexpr uint8_t kDummyVectors[] = {0x01, 0x02, 0x03, 0x04, 0x07, 0x1B, 0x1C, 0x28, 0x2A};

static_assert(kUnexpectedIrq + sizeof kUnexpectedIrqCode <= kUnexpectedIrqSlave);
static_assert(kUnexpectedIrqSlave + sizeof kUnexpectedIrqSlaveCode <= kTimerTick);
static_assert(kTimerTick + sizeof kTimerTickCode <= kConfigTable);
static_assert(kConfigTable + sizeof kConfigTableBytes <= kDisketteTable);
static_assert(kDisketteTable + sizeof kDisketteTableBytes <= kVideoTable);
static_assert(kStubs + 8 * kStubArea <= kRestartStub);

template <size_t N>
void put(uint16_t off, const uint8_t (&bytes)[N]) {
  base::memory().write(base::FarPtr{off, kSeg}, bytes, N);
}

void write_rom() {
  base::Memory& m = base::memory();
  for (uint8_t n : kServedVectors) write_host_stub(stub(n), trap(n));
  write_host_stub(base::FarPtr{kRestartStub, kSeg}, kTrapBiosRestart);
  m.write8(kSeg, kDummyIret, kIretOpcode);
  put(kUnexpectedIrq, kUnexpectedIrqCode);
  put(kUnexpectedIrqSlave, kUnexpectedIrqSlaveCode);
  put(kTimerTick, kTimerTickCode);
  put(kConfigTable, kConfigTableBytes);
  put(kDisketteTable, kDisketteTableBytes);
  put(kVideoTable, kVideoTableBytes);
  m.write8(kSeg, kRestart, 0xEA);  // jmp far F000:kRestartStub
  m.write_far(kSeg, uint16_t(kRestart + 1), base::FarPtr{kRestartStub, kSeg});
  m.write(base::FarPtr{kDate, kSeg}, kDateText, 8);
  m.write8(kSeg, kModel, kModelAt);
}

// Points the vectors at the ROM; with only_unhooked, only those that still
// point at the runtime's plain IRET.
void point_vectors(bool only_unhooked) {
  const base::FarPtr plain = runtime_stub(kTrapIret);
  const auto point = [&](uint8_t n, base::FarPtr target) {
    const base::FarPtr now = get_vector(n);
    if (!only_unhooked || (now.seg == plain.seg && now.off == plain.off)) set_vector(n, target);
  };
  for (uint8_t n : kServedVectors) point(n, stub(n));
  for (uint8_t n : kDummyVectors) point(n, base::FarPtr{kDummyIret, kSeg});
  for (uint8_t line = 0; line < 8; ++line) {
    point(uint8_t(0x08 + line), base::FarPtr{line == 0 ? kTimerTick : kUnexpectedIrq, kSeg});
    point(uint8_t(0x70 + line), base::FarPtr{kUnexpectedIrqSlave, kSeg});
  }
  point(0x1D, base::FarPtr{kVideoTable, kSeg});
  point(0x1E, base::FarPtr{kDisketteTable, kSeg});
  point(0x1F, base::kNullPtr);
}

}  // namespace

void install() {
  write_rom();
  point_vectors(false);
}

void install_into_older_machine() {
  write_rom();
  point_vectors(true);
}

}  // namespace dosrt::machine::bios_rom
