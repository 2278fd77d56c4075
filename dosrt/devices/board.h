// The PC's board: the clock, the port map, the wake-ups and the interrupt
// lines that join the chips to the CPU.
//
// For a chip (device.h):
//   board.claim(chip, first, last)   ports first..last answer to chip
//   board.now()                      the time of the instruction in hand
//   board.clock()                    the rate, to convert to the chip's clock
//   board.wake_at(chip, t)           chip.wake() at time t (one wake-up per
//                                    chip: a new one replaces it)
//   board.set_line(irq, high)        an interrupt line to the controller
//   board.notify()                   the run loop must look again (the
//                                    controller's masks changed, say)
// For the machine's run loop (dosrt/machine/execute.cpp): read()/write() and
// the word forms for IN and OUT, advance_to() to let time pass, next_wake()
// to size the next block of instructions, requesting()/acknowledge() for the
// interrupt, and take_attention(), true once after a chip changed a line or
// a wake-up, so the run in hand ends and the loop looks again.
//
// A port no chip claims reads FFh and ignores writes, as on a PC.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "dosrt/devices/clock.h"
#include "dosrt/devices/device.h"

namespace dosrt::devices {

class Board {
 public:
  explicit Board(uint64_t rate = kNominalRate);
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  // ---- building the board ----
  // Takes the chip into the board's keeping; returns it.
  template <typename T>
  T& add(std::unique_ptr<T> chip) {
    T& kept = *chip;
    chips_.push_back(std::move(chip));
    return kept;
  }
  void claim(Device& chip, uint16_t first, uint16_t last);
  void set_controller(InterruptController& controller) { controller_ = &controller; }

  // ---- for the chips ----
  const Clock& clock() const { return clock_; }
  Time now() const { return now_; }
  void wake_at(Device& chip, Time t);
  void cancel_wake(Device& chip);
  void set_line(int irq, bool high);
  // Something the run loop must look at changed (a mask was opened, say).
  void notify() { attention_ = true; }

  // ---- for the run loop ----
  uint8_t read(uint16_t port);
  void write(uint16_t port, uint8_t value);
  uint16_t read_word(uint16_t port);
  void write_word(uint16_t port, uint16_t value);
  // The chip that answers at port, or null.
  Device* device_at(uint16_t port) const;
  // Lets time pass up to t (never back), waking each chip whose time has
  // come, in the order of their times.
  void advance_to(Time t);
  Time next_wake() const;
  bool requesting() const { return controller_ && controller_->requesting(); }
  uint8_t acknowledge();
  bool any_unmasked() const { return controller_ && controller_->any_unmasked(); }
  bool take_attention() {
    const bool was = attention_;
    attention_ = false;
    return was;
  }

 private:
  struct Wake {
    Device* chip;
    Time at;
  };

  Clock clock_;
  Time now_ = 0;
  std::vector<std::unique_ptr<Device>> chips_;
  // The chip of each port, as an index into claimed_ plus one (0: none).
  std::array<uint8_t, 0x10000> port_owner_{};
  std::vector<Device*> claimed_;
  std::vector<Wake> wakes_;
  InterruptController* controller_ = nullptr;
  bool attention_ = false;
};

// The machine's board (pc.h).
Board& board();

}  // namespace dosrt::devices
