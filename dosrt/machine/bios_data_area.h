// The BIOS data area at 0040:0000: what the BIOS keeps for itself and for the
// programs that read it directly (equipment, memory size, keyboard buffer,
// video state, the timer tick).  Laid out as an AT BIOS lays it out.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dosrt/base/memory.h"

namespace dosrt::machine {

namespace bda {

inline constexpr uint16_t kSeg = 0x0040;

#pragma pack(push, 1)
struct Layout {
  uint16_t com_ports[4];        // 00h  serial port base addresses, 0 = none
  uint16_t lpt_ports[3];        // 08h  parallel port base addresses, 0 = none
  uint16_t ebda_seg;            // 0Eh  extended data area segment, 0 = none
  uint16_t equipment;           // 10h  equipment word (int 11h)
  uint8_t post_status;          // 12h
  uint16_t memory_kib;          // 13h  conventional memory in KiB (int 12h)
  uint16_t reserved_15;         // 15h
  uint8_t shift_flags;          // 17h  keyboard shift flags (int 16h AH=02h)
  uint8_t shift_flags_2;        // 18h
  uint8_t alt_keypad;           // 19h
  uint16_t kbd_head;            // 1Ah  keyboard buffer head, an offset in 0040h
  uint16_t kbd_tail;            // 1Ch  keyboard buffer tail; head == tail: empty
  uint16_t kbd_buffer[16];      // 1Eh  scan code and character per key
  uint8_t floppy[11];           // 3Eh  diskette recalibrate, motor and controller status
  uint8_t video_mode;           // 49h  current video mode
  uint16_t video_columns;       // 4Ah  text columns
  uint16_t video_page_size;     // 4Ch  bytes of one display page
  uint16_t video_page_start;    // 4Eh  offset of the active page in video memory
  uint16_t cursor_pos[8];       // 50h  per page: column (low), row (high)
  uint16_t cursor_shape;        // 60h  end line (low), start line (high)
  uint8_t active_page;          // 62h  active display page
  uint16_t crt_port;            // 63h  CRT controller index port
  uint8_t crt_mode;             // 65h  mode control register value
  uint8_t crt_palette;          // 66h  colour select register value
  uint8_t reset_vector[4];      // 67h
  uint8_t last_interrupt;       // 6Bh
  uint32_t tick_count;          // 6Ch  timer ticks since midnight
  uint8_t midnight;             // 70h  non-zero once the count passed midnight
  uint8_t ctrl_break;           // 71h  bit 7: Ctrl-Break was pressed
  uint16_t reset_flag;          // 72h
  uint8_t hard_disk[4];         // 74h  hard disk status, count, control, port offset
  uint8_t lpt_timeouts[4];      // 78h
  uint8_t com_timeouts[4];      // 7Ch
  uint16_t kbd_start;           // 80h  first offset of the keyboard buffer
  uint16_t kbd_end;             // 82h  first offset past it
  uint8_t video_rows;           // 84h  text rows minus one
  uint16_t char_height;         // 85h  scan lines per character
  uint8_t video_control;        // 87h  bit 7: the last mode set kept the screen
  uint8_t rest[0x100 - 0x88];   // 88h  adapter, diskette, keyboard and wait state
};
#pragma pack(pop)

inline constexpr uint16_t kEquipment = offsetof(Layout, equipment);
inline constexpr uint16_t kMemoryKib = offsetof(Layout, memory_kib);
inline constexpr uint16_t kShiftFlags = offsetof(Layout, shift_flags);
inline constexpr uint16_t kKbdHead = offsetof(Layout, kbd_head);
inline constexpr uint16_t kKbdTail = offsetof(Layout, kbd_tail);
inline constexpr uint16_t kKbdBuffer = offsetof(Layout, kbd_buffer);
inline constexpr uint16_t kVideoMode = offsetof(Layout, video_mode);
inline constexpr uint16_t kVideoColumns = offsetof(Layout, video_columns);
inline constexpr uint16_t kVideoPageSize = offsetof(Layout, video_page_size);
inline constexpr uint16_t kVideoPageStart = offsetof(Layout, video_page_start);
inline constexpr uint16_t kCursorPos = offsetof(Layout, cursor_pos);
inline constexpr uint16_t kCursorShape = offsetof(Layout, cursor_shape);
inline constexpr uint16_t kActivePage = offsetof(Layout, active_page);
inline constexpr uint16_t kCrtPort = offsetof(Layout, crt_port);
inline constexpr uint16_t kCrtMode = offsetof(Layout, crt_mode);
inline constexpr uint16_t kCrtPalette = offsetof(Layout, crt_palette);
inline constexpr uint16_t kTickCount = offsetof(Layout, tick_count);
inline constexpr uint16_t kMidnight = offsetof(Layout, midnight);
inline constexpr uint16_t kCtrlBreak = offsetof(Layout, ctrl_break);
inline constexpr uint16_t kKbdStart = offsetof(Layout, kbd_start);
inline constexpr uint16_t kKbdEnd = offsetof(Layout, kbd_end);
inline constexpr uint16_t kVideoRows = offsetof(Layout, video_rows);
inline constexpr uint16_t kCharHeight = offsetof(Layout, char_height);
inline constexpr uint16_t kVideoControl = offsetof(Layout, video_control);
inline constexpr uint16_t kSize = sizeof(Layout);

static_assert(kEquipment == 0x10 && kMemoryKib == 0x13 && kShiftFlags == 0x17);
static_assert(kKbdHead == 0x1A && kKbdTail == 0x1C && kKbdBuffer == 0x1E);
static_assert(kVideoMode == 0x49 && kVideoColumns == 0x4A && kVideoPageSize == 0x4C && kVideoPageStart == 0x4E);
static_assert(kCursorPos == 0x50 && kCursorShape == 0x60 && kActivePage == 0x62);
static_assert(kCrtPort == 0x63 && kCrtMode == 0x65 && kCrtPalette == 0x66);
static_assert(kTickCount == 0x6C && kMidnight == 0x70 && kCtrlBreak == 0x71);
static_assert(kKbdStart == 0x80 && kKbdEnd == 0x82 && kVideoRows == 0x84 && kCharHeight == 0x85);
static_assert(kVideoControl == 0x87);
static_assert(kSize == 0x100);

inline constexpr uint8_t kPages = 8;
// Ticks in a day: the timer's 1193182 Hz divided by 65536, times 86400 s.
inline constexpr uint32_t kTicksPerDay = 0x1800B0;

}  // namespace bda

// A typed view of the BIOS data area in memory().
struct BiosDataArea {
  uint16_t equipment() const { return base::memory().read16(bda::kSeg, bda::kEquipment); }
  uint16_t memory_kib() const { return base::memory().read16(bda::kSeg, bda::kMemoryKib); }
  uint8_t shift_flags() const { return base::memory().read8(bda::kSeg, bda::kShiftFlags); }

  void set_equipment(uint16_t word) const { base::memory().write16(bda::kSeg, bda::kEquipment, word); }

  // The keyboard buffer: offsets in segment 0040h, from kbd_start() up to
  // kbd_end(), head == tail when no key waits.
  uint16_t kbd_head() const { return base::memory().read16(bda::kSeg, bda::kKbdHead); }
  void set_kbd_head(uint16_t off) const { base::memory().write16(bda::kSeg, bda::kKbdHead, off); }
  uint16_t kbd_tail() const { return base::memory().read16(bda::kSeg, bda::kKbdTail); }
  void set_kbd_tail(uint16_t off) const { base::memory().write16(bda::kSeg, bda::kKbdTail, off); }
  uint16_t kbd_start() const { return base::memory().read16(bda::kSeg, bda::kKbdStart); }
  uint16_t kbd_end() const { return base::memory().read16(bda::kSeg, bda::kKbdEnd); }

  uint8_t video_mode() const { return base::memory().read8(bda::kSeg, bda::kVideoMode); }
  void set_video_mode(uint8_t mode) const { base::memory().write8(bda::kSeg, bda::kVideoMode, mode); }
  uint16_t video_columns() const { return base::memory().read16(bda::kSeg, bda::kVideoColumns); }
  void set_video_columns(uint16_t n) const { base::memory().write16(bda::kSeg, bda::kVideoColumns, n); }
  // Rows minus one.
  uint8_t video_rows() const { return base::memory().read8(bda::kSeg, bda::kVideoRows); }
  void set_video_rows(uint8_t n) const { base::memory().write8(bda::kSeg, bda::kVideoRows, n); }
  uint16_t video_page_size() const { return base::memory().read16(bda::kSeg, bda::kVideoPageSize); }
  void set_video_page_size(uint16_t n) const { base::memory().write16(bda::kSeg, bda::kVideoPageSize, n); }
  void set_video_page_start(uint16_t off) const { base::memory().write16(bda::kSeg, bda::kVideoPageStart, off); }
  void set_char_height(uint16_t n) const { base::memory().write16(bda::kSeg, bda::kCharHeight, n); }
  void set_crt_port(uint16_t port) const { base::memory().write16(bda::kSeg, bda::kCrtPort, port); }
  void set_crt_mode(uint8_t value) const { base::memory().write8(bda::kSeg, bda::kCrtMode, value); }
  uint8_t video_control() const { return base::memory().read8(bda::kSeg, bda::kVideoControl); }
  void set_video_control(uint8_t value) const { base::memory().write8(bda::kSeg, bda::kVideoControl, value); }
  uint8_t active_page() const { return base::memory().read8(bda::kSeg, bda::kActivePage); }
  void set_active_page(uint8_t page) const { base::memory().write8(bda::kSeg, bda::kActivePage, page); }
  // Column in the low byte, row in the high byte; page is taken modulo 8.
  uint16_t cursor_pos(uint8_t page) const {
    return base::memory().read16(bda::kSeg, uint16_t(bda::kCursorPos + 2 * (page % bda::kPages)));
  }
  void set_cursor_pos(uint8_t page, uint16_t pos) const {
    base::memory().write16(bda::kSeg, uint16_t(bda::kCursorPos + 2 * (page % bda::kPages)), pos);
  }
  uint16_t cursor_shape() const { return base::memory().read16(bda::kSeg, bda::kCursorShape); }
  void set_cursor_shape(uint16_t shape) const { base::memory().write16(bda::kSeg, bda::kCursorShape, shape); }
  uint16_t crt_port() const { return base::memory().read16(bda::kSeg, bda::kCrtPort); }

  uint32_t tick_count() const { return base::memory().read32(bda::kSeg, bda::kTickCount); }
  void set_tick_count(uint32_t ticks) const { base::memory().write32(bda::kSeg, bda::kTickCount, ticks); }
  uint8_t midnight() const { return base::memory().read8(bda::kSeg, bda::kMidnight); }
  void set_midnight(uint8_t flag) const { base::memory().write8(bda::kSeg, bda::kMidnight, flag); }

  // Fills the area as the BIOS leaves it after its power-on test: the
  // equipment word, memory_kib of conventional memory, an 80 x 25 colour text
  // screen in mode 3 with the cursor at the top left, an empty keyboard buffer,
  // tick count 0.
  void init(uint16_t memory_kib) const;
};

}  // namespace dosrt::machine
