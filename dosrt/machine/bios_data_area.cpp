#include "dosrt/machine/bios_data_area.h"

namespace dosrt::machine {

namespace {
// Equipment: no diskette, no coprocessor, initial video mode 80 x 25 colour
// (bits 4-5 = 10b), no serial or parallel ports.
constexpr uint16_t kEquipmentWord = 0x0020;
constexpr uint8_t kTextMode = 0x03;
constexpr uint16_t kTextColumns = 80;
constexpr uint8_t kTextRowsLessOne = 24;
constexpr uint16_t kTextPageBytes = 0x1000;  // 80 x 25 cells of two bytes, rounded up to 4 KiB
constexpr uint16_t kCursorLines = 0x0607;    // start line 6, end line 7
constexpr uint16_t kColourCrtPort = 0x3D4;
constexpr uint8_t kCrtModeText80 = 0x29;     // 80 columns, video on, blink
constexpr uint8_t kCrtPalette = 0x30;
constexpr uint16_t kCharScanLines = 16;
}  // namespace

void BiosDataArea::init(uint16_t memory_kib) const {
  base::Memory& m = base::memory();
  m.fill(base::FarPtr{0, bda::kSeg}, 0, bda::kSize);
  m.write16(bda::kSeg, bda::kEquipment, kEquipmentWord);
  m.write16(bda::kSeg, bda::kMemoryKib, memory_kib);
  m.write16(bda::kSeg, bda::kKbdStart, bda::kKbdBuffer);
  m.write16(bda::kSeg, bda::kKbdEnd, uint16_t(bda::kKbdBuffer + sizeof(bda::Layout::kbd_buffer)));
  m.write16(bda::kSeg, bda::kKbdHead, bda::kKbdBuffer);
  m.write16(bda::kSeg, bda::kKbdTail, bda::kKbdBuffer);
  m.write8(bda::kSeg, bda::kVideoMode, kTextMode);
  m.write16(bda::kSeg, bda::kVideoColumns, kTextColumns);
  m.write16(bda::kSeg, bda::kVideoPageSize, kTextPageBytes);
  m.write16(bda::kSeg, bda::kCursorShape, kCursorLines);
  m.write16(bda::kSeg, bda::kCrtPort, kColourCrtPort);
  m.write8(bda::kSeg, bda::kCrtMode, kCrtModeText80);
  m.write8(bda::kSeg, bda::kCrtPalette, kCrtPalette);
  m.write8(bda::kSeg, bda::kVideoRows, kTextRowsLessOne);
  m.write16(bda::kSeg, bda::kCharHeight, kCharScanLines);
}

}  // namespace dosrt::machine
