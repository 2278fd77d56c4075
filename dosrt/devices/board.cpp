#include "dosrt/devices/board.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "dosrt/base/fatal.h"

namespace dosrt::devices {

Board::Board(uint64_t rate) : clock_(rate) {}

void Board::claim(Device& chip, uint16_t first, uint16_t last) {
  auto it = std::find(claimed_.begin(), claimed_.end(), &chip);
  if (it == claimed_.end()) {
    if (claimed_.size() == 0xFF) base::fatal("the board holds no more chips");
    claimed_.push_back(&chip);
    it = claimed_.end() - 1;
  }
  const uint8_t owner = uint8_t(it - claimed_.begin() + 1);
  for (uint32_t port = first; port <= last; ++port) {
    if (port_owner_[port] && port_owner_[port] != owner) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%04Xh", unsigned(port));
      base::fatal(std::string("two chips claim port ") + hex + ": " + claimed_[port_owner_[port] - 1]->name() +
                  " and " + chip.name());
    }
    port_owner_[port] = owner;
  }
}

Device* Board::device_at(uint16_t port) const {
  const uint8_t owner = port_owner_[port];
  return owner ? claimed_[owner - 1] : nullptr;
}

uint8_t Board::read(uint16_t port) {
  Device* chip = device_at(port);
  return chip ? chip->read(port) : 0xFF;
}

void Board::write(uint16_t port, uint8_t value) {
  if (Device* chip = device_at(port)) chip->write(port, value);
}

uint16_t Board::read_word(uint16_t port) {
  const uint8_t low = read(port);
  return uint16_t(low | read(uint16_t(port + 1)) << 8);
}

void Board::write_word(uint16_t port, uint16_t value) {
  write(port, uint8_t(value));
  write(uint16_t(port + 1), uint8_t(value >> 8));
}

void Board::wake_at(Device& chip, Time t) {
  attention_ = true;
  for (Wake& w : wakes_)
    if (w.chip == &chip) {
      w.at = t;
      return;
    }
  wakes_.push_back({&chip, t});
}

void Board::cancel_wake(Device& chip) {
  std::erase_if(wakes_, [&](const Wake& w) { return w.chip == &chip; });
}

void Board::set_line(int irq, bool high) {
  attention_ = true;
  if (controller_) controller_->set_line(irq, high);
}

Time Board::next_wake() const {
  Time next = kNever;
  for (const Wake& w : wakes_) next = std::min(next, w.at);
  return next;
}

// Each wake-up is taken off before its chip runs, so the chip may ask for
// the next one; chips due at the same time wake in a fixed order.
void Board::advance_to(Time t) {
  for (;;) {
    auto due = wakes_.end();
    for (auto it = wakes_.begin(); it != wakes_.end(); ++it)
      if (it->at <= t && (due == wakes_.end() || it->at < due->at)) due = it;
    if (due == wakes_.end()) break;
    Device* chip = due->chip;
    now_ = std::max(now_, due->at);
    wakes_.erase(due);
    chip->wake(now_);
  }
  now_ = std::max(now_, t);
}

uint8_t Board::acknowledge() {
  attention_ = true;
  return controller_ ? controller_->acknowledge() : 0x0F;  // no controller: as a spurious line 7
}

}  // namespace dosrt::devices
