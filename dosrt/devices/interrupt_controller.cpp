#include "dosrt/devices/interrupt_controller.h"

namespace dosrt::devices {

namespace {
constexpr int kMaster = 0, kSlave = 1;
constexpr int kCascadeLine = 2;
}  // namespace

InterruptControllers::InterruptControllers(Board& board) : board_(board) {
  board.claim(*this, kMasterPort, kMasterPort + 1);
  board.claim(*this, kSlavePort, kSlavePort + 1);
  board.set_controller(*this);
  power_on();
}

void InterruptControllers::power_on() {
  for (Chip& chip : chips_) chip = Chip{};
  restore(kMaster, {0x08, 0x04, 0xB8, false, false});
  restore(kSlave, {0x70, 0x02, 0xFF, false, false});
}

// The line to serve next: the highest-priority request that is not masked,
// unless a line of the same or higher priority is in service (which does
// not hold in the special mask mode); -1 for none.
int InterruptControllers::Chip::pending() const {
  for (int i = 1; i <= 8; ++i) {
    const int line = (lowest + i) & 7;
    const uint8_t bit = uint8_t(1 << line);
    if ((isr & bit) && !special_mask) return -1;
    if (irr & bit & ~imr) return line;
  }
  return -1;
}

void InterruptControllers::Chip::set_input(int line, bool high) {
  const uint8_t bit = uint8_t(1 << line);
  if (level) irr = uint8_t(high ? irr | bit : irr & ~bit);
  else if (high && !(lines & bit)) irr |= bit;
  lines = uint8_t(high ? lines | bit : lines & ~bit);
}

void InterruptControllers::Chip::take(int line) {
  const uint8_t bit = uint8_t(1 << line);
  irr = uint8_t(irr & ~bit);
  if (level) irr |= lines & bit;
  if (!auto_eoi) isr |= bit;
  else if (rotate_on_auto_eoi) lowest = uint8_t(line);
}

void InterruptControllers::Chip::end_of_interrupt(int line, bool rotate) {
  isr = uint8_t(isr & ~(1 << line));
  if (rotate) lowest = uint8_t(line);
}

void InterruptControllers::Chip::command(uint8_t value) {
  if (value & 0x10) {  // ICW1
    level = value & 0x08;
    single = value & 0x02;
    wants_icw4 = value & 0x01;
    if (!wants_icw4) auto_eoi = false;
    imr = 0;
    isr = 0;
    irr = level ? lines : 0;  // an edge must come after the initialisation
    lowest = 7;
    special_mask = false;
    read_isr = false;
    poll = false;
    expecting = 2;
    return;
  }
  if (value & 0x08) {  // OCW3
    if (value & 0x04) poll = true;
    if (value & 0x02) read_isr = value & 0x01;
    if ((value & 0x60) == 0x60) special_mask = true;
    else if ((value & 0x60) == 0x40) special_mask = false;
    return;
  }
  // OCW2: R, SL and EOI in bits 7-5, a line in bits 2-0.
  const int line = value & 7;
  switch (value >> 5) {
    case 1:  // non-specific EOI
    case 5:  // rotate on non-specific EOI
      for (int i = 1; i <= 8; ++i) {
        const int served = (lowest + i) & 7;
        if (isr & (1 << served)) {
          end_of_interrupt(served, value >> 5 == 5);
          break;
        }
      }
      break;
    case 3: end_of_interrupt(line, false); break;  // specific EOI
    case 7: end_of_interrupt(line, true); break;   // rotate on specific EOI
    case 6: lowest = uint8_t(line); break;         // set priority
    case 4: rotate_on_auto_eoi = true; break;
    case 0: rotate_on_auto_eoi = false; break;
    default: break;  // 2: no operation
  }
}

void InterruptControllers::Chip::data(uint8_t value) {
  switch (expecting) {
    case 2:
      base = value & 0xF8;
      expecting = single ? (wants_icw4 ? 4 : 0) : 3;
      break;
    case 3:
      cascade = value;
      expecting = wants_icw4 ? 4 : 0;
      break;
    case 4:
      auto_eoi = value & 0x02;
      expecting = 0;
      break;
    default:
      imr = value;
  }
}

// After a poll command the next read is the poll word, which serves the
// request like an acknowledge.
uint8_t InterruptControllers::Chip::read_command() {
  if (poll) {
    poll = false;
    const int line = pending();
    if (line < 0) return 0x00;
    take(line);
    return uint8_t(0x80 | line);
  }
  return read_isr ? isr : irr;
}

void InterruptControllers::cascade() {
  chips_[kMaster].set_input(kCascadeLine, chips_[kSlave].pending() >= 0);
}

uint8_t InterruptControllers::read(uint16_t port) {
  Chip& chip = chips_[port >= kSlavePort ? kSlave : kMaster];
  const uint8_t value = port & 1 ? chip.imr : chip.read_command();
  cascade();
  return value;
}

void InterruptControllers::write(uint16_t port, uint8_t value) {
  Chip& chip = chips_[port >= kSlavePort ? kSlave : kMaster];
  if (port & 1) chip.data(value);
  else chip.command(value);
  cascade();
  board_.notify();
}

// The bus's line 2 is wired to the slave's line 9 on an AT: the master's
// line 2 is the slave's own.
void InterruptControllers::set_line(int irq, bool high) {
  if (irq < 0 || irq > 15) return;
  if (irq == kCascadeLine) irq = 9;
  chips_[irq >> 3].set_input(irq & 7, high);
  cascade();
}

bool InterruptControllers::requesting() const { return chips_[kMaster].pending() >= 0; }

uint8_t InterruptControllers::acknowledge() {
  Chip& master = chips_[kMaster];
  const int line = master.pending();
  if (line < 0) return uint8_t(master.base | 7);  // a spurious interrupt
  master.take(line);
  if (line == kCascadeLine && !master.single) {
    Chip& slave = chips_[kSlave];
    const int slave_line = slave.pending();
    if (slave_line < 0) return uint8_t(slave.base | 7);
    slave.take(slave_line);
    cascade();
    return uint8_t(slave.base | slave_line);
  }
  return uint8_t(master.base | line);
}

bool InterruptControllers::any_unmasked() const {
  const Chip& master = chips_[kMaster];
  const uint8_t own = uint8_t(~master.imr & ~(1 << kCascadeLine));
  return own || (!(master.imr & (1 << kCascadeLine)) && chips_[kSlave].imr != 0xFF);
}

InterruptControllers::Setup InterruptControllers::setup(int chip) const {
  const Chip& c = chips_[chip];
  return {c.base, c.cascade, c.imr, c.level, c.auto_eoi};
}

void InterruptControllers::restore(int chip, const Setup& s) {
  Chip& c = chips_[chip];
  c.command(uint8_t(0x11 | (s.level ? 0x08 : 0)));
  c.data(s.vector_base);
  c.data(s.cascade);
  c.data(s.auto_eoi ? 0x03 : 0x01);
  c.data(s.mask);
  cascade();
}

}  // namespace dosrt::devices
