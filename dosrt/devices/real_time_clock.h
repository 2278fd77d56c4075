// The MC146818 real-time clock and its CMOS memory at ports 70h (index) and
// 71h (data).
//
// Registers 0-9 are the time, alarm and date: the clock is set from the
// host's at the start of each run (set_clock) and runs on the board's time,
// so a second of virtual time moves it by a second.  Register A holds the
// update-in-progress bit, set from 244 microseconds before each second's
// update until the update has taken its 1984 microseconds, the divider and
// the periodic rate; B the modes (BCD or binary, 24 or 12 hours, the
// interrupt enables); C the flags of the periodic, alarm and update events
// since it was last read (reading clears them); D the valid-RAM bit.  With
// an event's enable set in B its flag raises interrupt line 8 until C is
// read.  Bytes 0Eh-7Fh are the CMOS memory with what an AT BIOS keeps there:
// no diskettes or hard disks, 80-column colour video, the base memory, no
// extended memory, the century, and the checksum of 10h-2Dh.
//
// Software may write the alarm, A, B and the CMOS memory; writes to the time
// and date are accepted and change nothing, as the BIOS's own clock calls
// leave the host's clock alone.
#pragma once
#include <array>
#include <cstdint>

#include "dosrt/devices/board.h"

namespace dosrt::devices {

struct CalendarTime {
  uint16_t year;
  uint8_t month, day, weekday;  // weekday 0 = Sunday
  uint8_t hour, minute, second, hundredths;
};

class RealTimeClock : public Device {
 public:
  static constexpr uint16_t kIndexPort = 0x70, kDataPort = 0x71;
  static constexpr int kLine = 8;
  static constexpr uint8_t kBiosA = 0x26, kBiosB = 0x02;  // 32.768 kHz, 1024 Hz; BCD, 24 hours

  explicit RealTimeClock(Board& board);
  // Registers A and B as the BIOS sets them, the alarm cleared, the CMOS
  // memory as the BIOS keeps it.
  void power_on();

  const char* name() const override { return "MC146818 real-time clock"; }
  uint8_t read(uint16_t port) override;
  void write(uint16_t port, uint8_t value) override;
  void wake(Time now) override;

  // The clock shows t from now on (the board's time).
  void set_clock(const CalendarTime& t);
  // The base memory the CMOS memory reports, in KiB.
  void set_base_memory(uint16_t kib);

  uint8_t register_a() const { return a_; }
  uint8_t register_b() const { return b_; }
  void set_registers(uint8_t a, uint8_t b);

 private:
  // Seconds from the clock's setting to the update before t, and where in
  // that second t lies (in board time).
  int64_t seconds_at(Time t) const;
  Time into_second(Time t) const;
  uint64_t periods_at(Time t) const;
  CalendarTime time_at(int64_t seconds) const;
  uint8_t shown(uint8_t value) const;
  uint8_t shown_hour(uint8_t hour) const;
  uint8_t time_register(int index) const;
  bool alarm_matches(const CalendarTime& t) const;
  // The flags of register C now, without clearing them.
  uint8_t flags() const;
  void follow_line();
  void set_checksum();

  Board& board_;
  uint8_t index_ = 0;
  uint8_t a_ = kBiosA, b_ = kBiosB;
  std::array<uint8_t, 128> ram_{};
  CalendarTime base_{1980, 1, 1, 2, 0, 0, 0, 0};
  Time set_at_ = 0;     // the board's time of set_clock
  Time phase_ = 0;      // how far into its second the clock was then
  Time last_read_ = 0;  // register C last read
  bool line_ = false;
};

}  // namespace dosrt::devices
