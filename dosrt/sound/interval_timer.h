// The interval timers of the Yamaha chips: a timer counts from its load value
// up to its overflow in steps of a fixed number of master cycles, reloads and
// counts again for as long as it runs.  The counter itself cannot be read; a
// chip only sees the overflows.
#pragma once
#include <cstdint>

#include "dosrt/sound/chip.h"

namespace dosrt::sound {

class IntervalTimer {
 public:
  // The time from a load to its overflow, for the loads still to come.  A
  // period that is running keeps the length it started with.
  void set_period(Cycles period) { period_ = period ? period : 1; }

  // Starts counting a full period at now; a timer that runs already goes on
  // undisturbed (the load bit counts only when it turns on).
  void start(Cycles now) {
    if (running_) return;
    running_ = true;
    next_ = now + period_;
  }
  void stop() { running_ = false; }
  bool running() const { return running_; }

  Cycles next_overflow() const { return running_ ? next_ : kNever; }

  // The number of overflows from the last call up to and including now.
  uint64_t advance(Cycles now) {
    if (!running_ || now < next_) return 0;
    const uint64_t n = (now - next_) / period_ + 1;
    next_ += n * period_;
    return n;
  }

 private:
  Cycles period_ = 1;
  Cycles next_ = 0;
  bool running_ = false;
};

}  // namespace dosrt::sound
