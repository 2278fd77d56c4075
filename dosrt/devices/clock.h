// The machine's virtual time.
//
// Time passes with the instructions the CPU executes and with nothing else:
// one unit of Time is one instruction, and a virtual second is rate()
// instructions (DOSRT_SPEED, default kNominalRate).  So a run gives the same
// times, counts and interrupts every time it is made.  A chip that runs on a
// clock of its own converts with cycles_at() and time_of_cycle(), always from
// absolute times, so that no rounding adds up.
#pragma once
#include <cstdint>

namespace dosrt::devices {

using Time = uint64_t;
inline constexpr Time kNever = UINT64_MAX;

// Instructions per virtual second: about what a 386-class machine of the
// drivers' time ran in real mode.
inline constexpr uint64_t kNominalRate = 8'000'000;
inline constexpr uint64_t kMinRate = 1'000, kMaxRate = 10'000'000'000;

// A chip's clock in Hz, as a fraction (the timer's 1.193182 MHz is 14.31818
// MHz divided by 12).
struct Frequency {
  uint64_t numerator;
  uint64_t denominator = 1;
};

class Clock {
 public:
  explicit Clock(uint64_t rate = kNominalRate) : rate_(rate) {}
  uint64_t rate() const { return rate_; }
  // Whole cycles of a clock of frequency f from time 0 to t.
  uint64_t cycles_at(Time t, Frequency f) const;
  // The first time at which cycles_at() reaches n.
  Time time_of_cycle(uint64_t n, Frequency f) const;

 private:
  uint64_t rate_;
};

// DOSRT_SPEED when set (a whole number of instructions per second from
// kMinRate to kMaxRate; anything else ends the run through fatal()), else
// kNominalRate.
uint64_t configured_rate();

}  // namespace dosrt::devices
