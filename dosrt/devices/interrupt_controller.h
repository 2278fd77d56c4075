// The two 8259A interrupt controllers of an AT: the master at 20h/21h with
// lines 0-7, the slave at A0h/A1h with lines 8-15, cascaded on the master's
// line 2.
//
// Each is initialised by ICW1 at its command port (bit 4 set) followed by
// ICW2 (vector base), ICW3 (cascade) unless single, and ICW4 when ICW1 asks
// for it, at its data port; after that the data port is the mask (OCW1) and
// the command port takes OCW2 (end of interrupt, rotation, priority) and
// OCW3 (IRR or ISR for the next read, poll, special mask).  Lines are edge
// triggered unless ICW1 asks for level triggering; priorities are fixed,
// line 0 first, until a rotation moves them.  A device on line 2 reaches the
// slave's line 9, as on an AT's bus.
#pragma once
#include <cstdint>

#include "dosrt/devices/board.h"

namespace dosrt::devices {

class InterruptControllers : public InterruptController {
 public:
  static constexpr uint16_t kMasterPort = 0x20, kSlavePort = 0xA0;

  // Claims the ports and becomes the board's controller, set up as a PC's
  // BIOS leaves it: vectors 08h and 70h, the slave on line 2, normal end of
  // interrupt, the timer, keyboard, cascade and floppy lines open (master
  // mask B8h) and the slave's lines closed (FFh).
  explicit InterruptControllers(Board& board);
  void power_on();

  const char* name() const override { return "8259A interrupt controller"; }
  uint8_t read(uint16_t port) override;
  void write(uint16_t port, uint8_t value) override;

  void set_line(int irq, bool high) override;
  bool requesting() const override;
  uint8_t acknowledge() override;
  bool any_unmasked() const override;

  // What software set up in a controller, which a persisted machine keeps.
  struct Setup {
    uint8_t vector_base, cascade, mask;
    bool level, auto_eoi;
  };
  Setup setup(int chip) const;
  void restore(int chip, const Setup& s);

  // The request, in-service and mask registers, for tests.
  uint8_t irr(int chip) const { return chips_[chip].irr; }
  uint8_t isr(int chip) const { return chips_[chip].isr; }

 private:
  struct Chip {
    uint8_t irr = 0, isr = 0, imr = 0xFF;
    uint8_t lines = 0;  // the level of each input
    uint8_t base = 0, cascade = 0;
    bool level = false, single = false, wants_icw4 = false, auto_eoi = false;
    bool rotate_on_auto_eoi = false;
    int expecting = 0;  // the ICW the data port takes next (2-4), 0 when set up
    bool read_isr = false, poll = false, special_mask = false;
    uint8_t lowest = 7;  // the line of lowest priority

    int pending() const;
    void set_input(int line, bool high);
    void take(int line);  // an acknowledge or poll
    void command(uint8_t value);
    void data(uint8_t value);
    uint8_t read_command();
    void end_of_interrupt(int line, bool rotate);
  };

  // The slave's output is the master's line 2.
  void cascade();

  Board& board_;
  Chip chips_[2];
};

}  // namespace dosrt::devices
