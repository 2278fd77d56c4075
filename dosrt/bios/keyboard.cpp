// Interrupt 16h, keyboard.  Keys come from the host keyboard layer, the one
// the programs' own key reads use, through the BIOS's buffer in its data
// area: a key the host has waiting is moved into the buffer when a caller
// asks whether one is there, so a key seen is a key read next, and a key a
// program stored in the buffer itself (05h, or by hand) comes first.  Each
// key is a scan code and a character; the scan code is the US layout's key
// for the character, 00h for the bytes of Shift-JIS text.
#include "dosrt/bios/services.h"
#include "dosrt/host/console_out.h"
#include "dosrt/host/keyboard.h"
#include "dosrt/machine/bios_data_area.h"

namespace dosrt::bios {

namespace {

// The key of each ASCII character on a US keyboard (control characters as
// typed with Ctrl, Delete on the Backspace key).
constexpr uint8_t kScanCodes[128] = {
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x0E, 0x0F, 0x1C, 0x25, 0x26, 0x1C, 0x31, 0x18,  // 00h
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x01, 0x2B, 0x1B, 0x07, 0x0C,  // 10h
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // 20h
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 30h
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // 40h
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // 50h
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // 60h
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29, 0x0E,  // 70h
};

uint16_t key_word(int byte) {
  const uint8_t c = uint8_t(byte);
  return uint16_t((c < 0x80 ? kScanCodes[c] : 0) << 8 | c);
}

// The buffer's next offset after off, wrapping from its end to its start.
uint16_t next_slot(const machine::BiosDataArea& bda, uint16_t off) {
  const uint16_t next = uint16_t(off + 2);
  return next >= bda.kbd_end() ? bda.kbd_start() : next;
}

bool buffer_empty(const machine::BiosDataArea& bda) { return bda.kbd_head() == bda.kbd_tail(); }

uint16_t buffer_front(const machine::BiosDataArea& bda) {
  return base::memory().read16(machine::bda::kSeg, bda.kbd_head());
}

bool buffer_push(const machine::BiosDataArea& bda, uint16_t key) {
  const uint16_t tail = bda.kbd_tail();
  const uint16_t next = next_slot(bda, tail);
  if (next == bda.kbd_head()) return false;  // full
  base::memory().write16(machine::bda::kSeg, tail, key);
  bda.set_kbd_tail(next);
  return true;
}

// True when the buffer holds a key, after taking one the host has waiting.
bool key_ready(const machine::BiosDataArea& bda) {
  if (!buffer_empty(bda)) return true;
  if (!host::key_waiting()) return false;
  return buffer_push(bda, key_word(host::read_key_byte()));
}

void read_key(base::Regs& r) {  // 00h, 10h
  const machine::BiosDataArea bda;
  if (buffer_empty(bda)) {
    host::stdout_flush();  // what was written before the wait is seen
    r.ax = key_word(host::read_key_byte());
    return;
  }
  r.ax = buffer_front(bda);
  bda.set_kbd_head(next_slot(bda, bda.kbd_head()));
}

void key_status(base::Regs& r) {  // 01h, 11h: ZF clear and the key in AX when one waits
  const machine::BiosDataArea bda;
  if (!key_ready(bda)) {
    r.flags |= base::kZero;
    return;
  }
  r.flags &= uint16_t(~base::kZero);
  r.ax = buffer_front(bda);
}

void shift_flags(base::Regs& r) { r.set_al(machine::BiosDataArea{}.shift_flags()); }  // 02h

void extended_shift_flags(base::Regs& r) {  // 12h
  r.set_al(machine::BiosDataArea{}.shift_flags());
  r.set_ah(0);
}

void typematic(base::Regs&) {}  // 03h: there is no key to repeat

void store_key(base::Regs& r) { r.set_al(buffer_push(machine::BiosDataArea{}, r.cx) ? 0 : 1); }  // 05h

constexpr Function kFunctions[] = {
    {0x00, read_key, "read key"},
    {0x01, key_status, "check for key"},
    {0x02, shift_flags, "shift flags"},
    {0x03, typematic, "set typematic rate"},
    {0x05, store_key, "store key"},
    {0x10, read_key, "read extended key"},
    {0x11, key_status, "check for extended key"},
    {0x12, extended_shift_flags, "extended shift flags"},
};

}  // namespace

void int16_keyboard(base::Regs& regs) { dispatch(0x16, kFunctions, regs, nullptr, "registers unchanged"); }

}  // namespace dosrt::bios
