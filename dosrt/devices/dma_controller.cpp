#include "dosrt/devices/dma_controller.h"

#include "dosrt/base/memory.h"

namespace dosrt::devices {

namespace {

constexpr uint8_t kStatus = 0x08, kRequest = 0x09, kSingleMask = 0x0A, kMode = 0x0B, kClearFlipFlop = 0x0C,
                  kMasterClear = 0x0D, kClearMasks = 0x0E, kAllMasks = 0x0F;
constexpr uint8_t kDisabled = 0x04;  // command bit 2
constexpr uint8_t kAutoInit = 0x10, kDecrement = 0x20, kCascade = 0xC0;

// The page register of each channel, as an offset from 80h.
constexpr uint8_t kPageOf[DmaControllers::kChannels] = {0x07, 0x03, 0x01, 0x02, 0x0F, 0x0B, 0x09, 0x0A};

}  // namespace

DmaControllers::DmaControllers(Board& board) {
  board.claim(*this, kFirstPort, kFirstPort + 0x0F);
  board.claim(*this, kPagePort, kPagePort + 0x0F);
  board.claim(*this, kSecondPort, kSecondPort + 0x1F);
  power_on();
}

void DmaControllers::power_on() {
  for (Chip& chip : chips_) {
    chip.master_clear();
    for (Channel& c : chip.channels) c = Channel{};
  }
  pages_.fill(0);
  chips_[1].channels[0].mode = kCascade;
  chips_[1].mask = 0x0E;
}

void DmaControllers::Chip::master_clear() {
  command = status = requests = temporary = 0;
  mask = 0x0F;
  high_byte = false;
}

uint8_t DmaControllers::Chip::read(unsigned reg) {
  if (reg < 8) {
    const Channel& c = channels[reg >> 1];
    const uint16_t v = reg & 1 ? c.count : c.address;
    high_byte = !high_byte;
    return uint8_t(high_byte ? v : v >> 8);
  }
  switch (reg) {
    case kStatus: {
      const uint8_t value = uint8_t(status | ((requests | lines) & 0x0F) << 4);
      status = 0;
      return value;
    }
    case kMasterClear: return temporary;
    default: return 0xFF;
  }
}

void DmaControllers::Chip::write(unsigned reg, uint8_t value) {
  if (reg < 8) {
    Channel& c = channels[reg >> 1];
    uint16_t& base = reg & 1 ? c.base_count : c.base_address;
    base = high_byte ? uint16_t((base & 0x00FF) | value << 8) : uint16_t((base & 0xFF00) | value);
    (reg & 1 ? c.count : c.address) = base;
    high_byte = !high_byte;
    return;
  }
  const uint8_t bit = uint8_t(1 << (value & 3));
  switch (reg) {
    case kStatus: command = value; break;
    case kRequest: requests = value & 4 ? requests | bit : requests & ~bit; break;
    case kSingleMask: mask = value & 4 ? mask | bit : mask & ~bit; break;
    case kMode: channels[value & 3].mode = value; break;
    case kClearFlipFlop: high_byte = false; break;
    case kMasterClear: master_clear(); break;
    case kClearMasks: mask = 0; break;
    case kAllMasks: mask = value & 0x0F; break;
    default: break;
  }
}

void DmaControllers::catch_up_clients() {
  for (Client* client : clients_)
    if (client) client->catch_up();
}

uint8_t DmaControllers::read(uint16_t port) {
  catch_up_clients();
  if (port >= kPagePort && port < kPagePort + 0x10) return pages_[port - kPagePort];
  if (port >= kSecondPort) return chips_[1].read(unsigned(port - kSecondPort) >> 1);
  return chips_[0].read(port - kFirstPort);
}

void DmaControllers::write(uint16_t port, uint8_t value) {
  catch_up_clients();
  if (port >= kPagePort && port < kPagePort + 0x10)
    pages_[port - kPagePort] = value;
  else if (port >= kSecondPort)
    chips_[1].write(unsigned(port - kSecondPort) >> 1, value);
  else
    chips_[0].write(port - kFirstPort, value);
  catch_up_clients();
}

void DmaControllers::connect(int channel, Client& client) { clients_[channel] = &client; }

void DmaControllers::set_request(int channel, bool high) {
  Chip& chip = chips_[channel >> 2];
  const uint8_t bit = uint8_t(1 << (channel & 3));
  chip.lines = high ? chip.lines | bit : chip.lines & ~bit;
}

bool DmaControllers::serves(int channel, Type type) const {
  if (channel < 0 || channel > 3) return false;
  const Chip& chip = chips_[0];
  const uint8_t mode = chip.channels[channel].mode;
  return !(chip.command & kDisabled) && !(chip.mask & 1 << channel) && (mode & kCascade) != kCascade &&
         (mode >> 2 & 3) == type;
}

uint32_t DmaControllers::next_address(int channel) const {
  return (uint32_t(pages_[kPageOf[channel]]) << 16 | chips_[0].channels[channel].address) & base::kAddressMask;
}

// Steps the channel past the byte just moved; false when it reached its
// terminal count and was masked.
bool DmaControllers::step(int channel) {
  Chip& chip = chips_[0];
  Channel& c = chip.channels[channel];
  const uint8_t bit = uint8_t(1 << channel);
  c.address = uint16_t(c.mode & kDecrement ? c.address - 1 : c.address + 1);
  if (c.count-- != 0) return true;
  chip.status |= bit;
  chip.requests &= ~bit;
  if (c.mode & kAutoInit) {
    c.address = c.base_address;
    c.count = c.base_count;
    return true;
  }
  chip.mask |= bit;
  return false;
}

unsigned DmaControllers::read_transfer(int channel, uint8_t* bytes, unsigned n) {
  if (!serves(channel, kRead)) return 0;
  const base::Memory& memory = base::memory();
  for (unsigned i = 0; i < n;) {
    bytes[i++] = memory.read8(next_address(channel));
    if (!step(channel)) return i;
  }
  return n;
}

unsigned DmaControllers::write_transfer(int channel, const uint8_t* bytes, unsigned n) {
  if (!serves(channel, kWrite)) return 0;
  base::Memory& memory = base::memory();
  for (unsigned i = 0; i < n;) {
    memory.write8(next_address(channel), bytes[i++]);
    if (!step(channel)) return i;
  }
  return n;
}

}  // namespace dosrt::devices
