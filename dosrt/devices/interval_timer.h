// The 8254 programmable interval timer at ports 40h-43h.
//
// Three counters on the 1.193182 MHz input.  Counter 0's output drives
// interrupt line 0 (the BIOS tick at 18.2 Hz with its count of 0, 65536),
// counter 1 paces the memory refresh that port 61h shows, and counter 2's
// gate and output are port 61h's bits 0 and 5.  Each counter is programmed
// by a control word at 43h (counter, access LSB, MSB or LSB then MSB, mode
// 0-5, binary or BCD); the latch command and the read-back command freeze
// its count or status for reading.
//
// A counter keeps no running count: it keeps the count it was given and the
// input cycle at which it began, and works out its count and output from the
// board's time when it is read.  Counter 0 asks the board to wake it at each
// rising edge of its output, where it raises its interrupt line.
#pragma once
#include <array>
#include <cstdint>

#include "dosrt/devices/board.h"

namespace dosrt::devices {

class IntervalTimer : public Device {
 public:
  static constexpr Frequency kInput{14'318'180, 12};
  static constexpr uint16_t kPort = 0x40;  // counters 0-2 at 40h-42h, control at 43h
  static constexpr int kLine = 0;          // counter 0's output

  // Claims the ports; the counters start as a PC's BIOS leaves them:
  // counter 0 in mode 3 with 65536, counter 1 in mode 2 with 18, counter 2
  // in mode 3 with 65536 and its gate low.
  explicit IntervalTimer(Board& board);
  void power_on();

  const char* name() const override { return "8254 timer"; }
  uint8_t read(uint16_t port) override;
  void write(uint16_t port, uint8_t value) override;
  void wake(Time now) override;

  // Counter 2's gate (port 61h bit 0); counters 0 and 1 have theirs high.
  void set_gate(int counter, bool high);
  bool output(int counter) const;
  // How many times the counter has run through its count: the refresh
  // requests of counter 1, whose parity is port 61h's bit 4.
  uint64_t periods(int counter) const;

  // What software programmed into a counter, which a persisted machine keeps.
  struct Programming {
    uint8_t mode = 3, access = 3;
    bool bcd = false;
    uint32_t count = 0x10000;  // 1-65536 (1-10000 in BCD)
    bool loaded = true;        // a count was given after the control word
  };
  Programming programming(int counter) const;
  // Sets a counter up as programmed, counting from now.
  void program(int counter, const Programming& p);

 private:
  // One stretch of counting with one count: at input cycle start, elapsed
  // cycles are base; a mode 3 stretch may begin in the low half.
  struct Stretch {
    uint32_t count = 0x10000;
    uint64_t start = 0;
    int64_t base = 0;
    bool low_first = false;
  };
  struct Counter {
    uint8_t mode = 3, access = 3;
    bool bcd = false;
    uint8_t control = 0x36;  // bits 5-0 of the control word, for the status
    bool gate = true;
    bool waiting = false;    // control word (or mode 0's first byte) given, no count yet
    bool triggered = false;  // modes 1 and 5: the gate has started the count
    bool running = true;     // the gate lets the count advance
    Stretch now, before;     // before holds while now has not started yet
    bool has_before = false;
    uint32_t next_count = 0x10000;  // modes 1 and 5: for the next trigger
    uint16_t written = 0;
    bool write_high = false, read_high = false;
    bool count_latched = false, status_latched = false;
    uint16_t latch = 0;
    uint8_t status = 0;
  };
  struct State {
    uint32_t count;  // the counting element, 0-65535 (in binary)
    bool out;
  };

  uint64_t cycle() const;
  uint32_t modulus(const Counter& c) const { return c.bcd ? 10000 : 0x10000; }
  int64_t elapsed(const Counter& c, const Stretch& s, uint64_t at) const;
  State state(const Counter& c, uint64_t at) const;
  State state_in(const Counter& c, const Stretch& s, int64_t e) const;
  // The input cycle of the next rising edge of the output after cycle at, or
  // UINT64_MAX.
  uint64_t next_edge(const Counter& c, uint64_t at) const;
  uint64_t edge_in(const Counter& c, const Stretch& s, uint64_t at) const;

  void control(uint8_t value);
  void read_back(uint8_t value);
  void latch_count(Counter& c);
  void latch_status(int n);
  void write_count(int n, uint8_t value);
  void load(int n, uint32_t count);
  uint8_t read_counter(Counter& c);
  uint16_t shown(const Counter& c, uint32_t count) const;
  // After counter 0 changed: raises the line on a rising edge of its output
  // and asks for the wake-up at the next one.
  void follow_output(bool was_high);
  bool null_count(const Counter& c, uint64_t at) const;

  Board& board_;
  std::array<Counter, 3> counters_;
};

}  // namespace dosrt::devices
