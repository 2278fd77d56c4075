// Interrupt 10h, video, on a teletype console: text goes to standard output
// through the same queue and code-page boundary as DOS's console output, and
// the BIOS keeps the mode, the pages and the cursors in its data area as it
// would for a colour text screen.  What a stream cannot show (scrolling,
// colours, pixels, reading the screen back) is accepted and left out.
// Interrupt 29h, DOS's fast console output, is the same teletype.

#include "dosrt/bios/services.h"
#include "dosrt/host/console_out.h"
#include "dosrt/machine/bios_data_area.h"
#include "dosrt/machine/trace.h"

namespace dosrt::bios {

namespace {

constexpr uint8_t kBell = 0x07, kBackspace = 0x08, kLineFeed = 0x0A, kReturn = 0x0D;
constexpr uint16_t kColourPort = 0x3D4, kMonoPort = 0x3B4;
constexpr uint16_t kEquipmentVideo = 0x0030, kEquipmentColour80 = 0x0020, kEquipmentMono = 0x0030;
constexpr uint16_t kColourCursor = 0x0607, kMonoCursor = 0x0B0C;
constexpr uint8_t kKeepScreen = 0x80;

struct Mode {
  uint8_t number;
  uint8_t columns;
  uint8_t rows;          // minus one
  uint16_t page_bytes;
  uint8_t char_height;
  uint8_t crt_mode;      // the mode control register; 0: left as it is
};

constexpr Mode kModes[] = {
    {0x00, 40, 24, 0x0800, 16, 0x2C}, {0x01, 40, 24, 0x0800, 16, 0x28}, {0x02, 80, 24, 0x1000, 16, 0x2D},
    {0x03, 80, 24, 0x1000, 16, 0x29}, {0x04, 40, 24, 0x4000, 8, 0x2A},  {0x05, 40, 24, 0x4000, 8, 0x2E},
    {0x06, 80, 24, 0x4000, 8, 0x1E},  {0x07, 80, 24, 0x1000, 16, 0x29}, {0x0D, 40, 24, 0x2000, 8, 0},
    {0x0E, 80, 24, 0x4000, 8, 0},     {0x0F, 80, 24, 0x8000, 14, 0},    {0x10, 80, 24, 0x8000, 14, 0},
    {0x11, 80, 29, 0xA000, 16, 0},    {0x12, 80, 29, 0xA000, 16, 0},    {0x13, 40, 24, 0xFA00, 8, 0},
};

const Mode* find_mode(uint8_t number) {
  for (const Mode& m : kModes)
    if (m.number == number) return &m;
  return nullptr;
}

// One character on page's cursor, as the teletype moves it: bell stays,
// backspace goes left within the row, carriage return to column 0, line
// feed down, anything else right, wrapping into the next row; below the last
// row the screen scrolls and the cursor stays on it.
void teletype(uint8_t page, uint8_t c) {
  host::stdout_write(&c, 1);
  const machine::BiosDataArea bda;
  const uint16_t at = bda.cursor_pos(page);
  unsigned column = at & 0xFF, row = at >> 8;
  const unsigned columns = bda.video_columns() ? bda.video_columns() : 80;
  const unsigned last_row = bda.video_rows() ? bda.video_rows() : 24;
  switch (c) {
    case kBell: return;
    case kBackspace: if (column > 0) --column; break;
    case kReturn: column = 0; break;
    case kLineFeed: ++row; break;
    default:
      if (++column >= columns) {
        column = 0;
        ++row;
      }
  }
  if (row > last_row) row = last_row;
  bda.set_cursor_pos(page, uint16_t(row << 8 | column));
}

void set_mode(base::Regs& r) {  // 00h
  const Mode* mode = find_mode(r.al() & 0x7F);
  if (!mode) return;  // a mode the adapter does not have changes nothing
  const machine::BiosDataArea bda;
  const bool mono = mode->number == 0x07;
  bda.set_video_mode(mode->number);
  bda.set_video_control(uint8_t((bda.video_control() & ~kKeepScreen) | (r.al() & kKeepScreen)));
  bda.set_video_columns(mode->columns);
  bda.set_video_rows(mode->rows);
  bda.set_video_page_size(mode->page_bytes);
  bda.set_video_page_start(0);
  bda.set_char_height(mode->char_height);
  bda.set_crt_port(mono ? kMonoPort : kColourPort);
  if (mode->crt_mode) bda.set_crt_mode(mode->crt_mode);
  bda.set_equipment(uint16_t((bda.equipment() & ~kEquipmentVideo) | (mono ? kEquipmentMono : kEquipmentColour80)));
  bda.set_cursor_shape(mono ? kMonoCursor : kColourCursor);
  for (uint8_t page = 0; page < machine::bda::kPages; ++page) bda.set_cursor_pos(page, 0);
  bda.set_active_page(0);
}

void set_cursor_shape(base::Regs& r) { machine::BiosDataArea{}.set_cursor_shape(r.cx); }  // 01h

void set_cursor_position(base::Regs& r) { machine::BiosDataArea{}.set_cursor_pos(r.bh(), r.dx); }  // 02h

void get_cursor(base::Regs& r) {  // 03h
  const machine::BiosDataArea bda;
  r.dx = bda.cursor_pos(r.bh());
  r.cx = bda.cursor_shape();
}

void light_pen(base::Regs& r) { r.set_ah(0); }  // 04h: not triggered

void select_page(base::Regs& r) {  // 05h
  if (r.al() >= machine::bda::kPages) return;
  const machine::BiosDataArea bda;
  bda.set_active_page(r.al());
  bda.set_video_page_start(uint16_t(r.al() * bda.video_page_size()));
}

void scroll(base::Regs&) {}  // 06h, 07h: the stream has scrolled on its own

void read_cell(base::Regs& r) { r.ax = 0x0720; }  // 08h: a blank in light grey

// 09h, 0Ah: the character CX times at the cursor, which stays where it was.
void write_cells(base::Regs& r) {
  const uint8_t c = r.al();
  for (uint16_t i = 0; i < r.cx; ++i) host::stdout_write(&c, 1);
}

void ignore(base::Regs&) {}  // 0Bh palette, 0Ch pixel

void read_pixel(base::Regs& r) { r.set_al(0); }  // 0Dh

void teletype_output(base::Regs& r) {  // 0Eh: on the active page, whatever BH says
  teletype(machine::BiosDataArea{}.active_page(), r.al());
}

void get_mode(base::Regs& r) {  // 0Fh
  const machine::BiosDataArea bda;
  r.set_al(uint8_t(bda.video_mode() | (bda.video_control() & kKeepScreen)));
  r.set_ah(uint8_t(bda.video_columns()));
  r.set_bh(bda.active_page());
}

// 13h: CX characters at ES:BP from row DH, column DL of page BH, written as
// the teletype writes them; with AL bit 1 each is followed by its
// attribute, and with AL bit 0 the cursor stays after the text.
void write_string(base::Regs& r) {
  if (r.al() > 3) return;
  const machine::BiosDataArea bda;
  const uint8_t page = r.bh();
  const uint16_t before = bda.cursor_pos(page);
  const bool attributes = r.al() & 2;
  bda.set_cursor_pos(page, r.dx);
  uint16_t at = r.bp;
  for (uint16_t i = 0; i < r.cx; ++i) {
    teletype(page, base::memory().read8(r.es, at));
    at = uint16_t(at + (attributes ? 2 : 1));
  }
  if (!(r.al() & 1)) bda.set_cursor_pos(page, before);
}

constexpr Function kFunctions[] = {
    {0x00, set_mode, "set video mode"},
    {0x01, set_cursor_shape, "set cursor shape"},
    {0x02, set_cursor_position, "set cursor position"},
    {0x03, get_cursor, "get cursor position and shape"},
    {0x04, light_pen, "read light pen"},
    {0x05, select_page, "select display page"},
    {0x06, scroll, "scroll up"},
    {0x07, scroll, "scroll down"},
    {0x08, read_cell, "read character and attribute"},
    {0x09, write_cells, "write character and attribute"},
    {0x0A, write_cells, "write character"},
    {0x0B, ignore, "set palette"},
    {0x0C, ignore, "write pixel"},
    {0x0D, read_pixel, "read pixel"},
    {0x0E, teletype_output, "teletype output"},
    {0x0F, get_mode, "get video mode"},
    {0x13, write_string, "write string"},
};

}  // namespace

void int10_video(base::Regs& regs) { dispatch(0x10, kFunctions, regs, nullptr, "registers unchanged"); }

void int29_fast_output(base::Regs& regs) {
  machine::trace("int 29h fast console output");
  teletype(machine::BiosDataArea{}.active_page(), regs.al());
}

}  // namespace dosrt::bios
