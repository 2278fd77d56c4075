// The two 8237A DMA controllers of an AT and the page registers beside them.
//
// The first controller (ports 00h-0Fh) serves the byte channels 0-3, the
// second (C0h-DFh, its registers on the even ports) the word channels 4-7,
// channel 4 being the cascade from the first.  Per channel a base and a
// current address and count, written and read a byte at a time through the
// byte-pointer flip-flop (low byte first), and a mode (transfer type, auto-
// initialisation, address decrement, demand, single, block or cascade).
// Per controller the registers at offsets 8-Fh:
//
//   8  read: status (bits 0-3 a channel reached its terminal count, cleared
//      by the read; bits 4-7 a channel's request is up); write: command
//      (bit 2 disables the controller)
//   9  write: request (bits 0-1 channel, bit 2 set or clear its request)
//   A  write: single mask (bits 0-1 channel, bit 2 set or clear its mask)
//   B  write: mode (bits 0-1 the channel it is for)
//   C  write: clears the flip-flop
//   D  write: master clear (every mask set, the flip-flop, command, status,
//      requests and temporary register cleared); read: temporary register
//   E  write: clears every mask
//   F  write: all four masks from bits 0-3
//
// Any other read gives FFh.  The page registers at 80h-8Fh are latches that
// read back what was written; those of channels 0-3 (87h, 83h, 81h, 82h)
// give bits 16-23 of the channel's addresses.  80h is where a BIOS shows
// its power-on test's progress.
//
// A device on a byte channel moves its data with read_transfer() (memory to
// the device) and write_transfer() (the device to memory).  A transfer
// steps the current address up or down inside its 64 KiB page and the
// current count down; when the count passes 0 (it then reads FFFFh) the
// channel reaches its terminal count: its status bit is set, and in auto-
// initialisation the base address and count are loaded again, otherwise
// the channel is masked.  Memory-to-memory transfers and the word channels'
// transfers are not made: no device of this machine asks for them.
//
// A device that moves data by itself as time passes is a Client of its
// channel: before the controllers are read or written, and again after a
// write, each client brings its transfers up to the board's time, so what
// software reads is where the transfer stands then, and a channel it has
// just unmasked is served from that moment.
//
// The controllers are kept per run: a persisted machine holds none of their
// programming, and each run starts with them as the BIOS leaves them.
#pragma once
#include <array>
#include <cstdint>

#include "dosrt/devices/board.h"

namespace dosrt::devices {

class DmaControllers : public Device {
 public:
  static constexpr uint16_t kFirstPort = 0x00, kSecondPort = 0xC0, kPagePort = 0x80;
  static constexpr int kChannels = 8;

  class Client {
   public:
    virtual ~Client() = default;
    // Moves what is due up to the board's time.
    virtual void catch_up() = 0;
  };

  // Claims the ports and starts as a BIOS leaves the controllers: every
  // channel masked but the cascade, channel 4, which is in cascade mode.
  explicit DmaControllers(Board& board);
  void power_on();

  const char* name() const override { return "8237A DMA controller"; }
  uint8_t read(uint16_t port) override;
  void write(uint16_t port, uint8_t value) override;

  // The device that moves data on channel (one a channel).
  void connect(int channel, Client& client);

  // Up to n bytes from memory to the device (a read transfer), or from the
  // device to memory (a write transfer); returns how many were moved: 0
  // while the channel is masked, the controller disabled or the channel
  // programmed for another transfer type, fewer than n when the channel
  // reached its terminal count without auto-initialisation.
  unsigned read_transfer(int channel, uint8_t* bytes, unsigned n);
  unsigned write_transfer(int channel, const uint8_t* bytes, unsigned n);
  // The channel's request line from its device (status bits 4-7).
  void set_request(int channel, bool high);

  // The current address and count of a channel, for tests.
  uint16_t address(int channel) const { return chips_[channel >> 2].channels[channel & 3].address; }
  uint16_t count(int channel) const { return chips_[channel >> 2].channels[channel & 3].count; }

 private:
  enum Type : uint8_t { kVerify = 0, kWrite = 1, kRead = 2 };  // mode bits 2-3

  struct Channel {
    uint16_t base_address = 0, base_count = 0, address = 0, count = 0;
    uint8_t mode = 0;
  };
  struct Chip {
    std::array<Channel, 4> channels;
    uint8_t command = 0, status = 0, requests = 0, lines = 0, mask = 0x0F, temporary = 0;
    bool high_byte = false;  // the flip-flop

    void master_clear();
    uint8_t read(unsigned reg);
    void write(unsigned reg, uint8_t value);
  };

  // The channel's next byte's address in memory, and its step after it.
  uint32_t next_address(int channel) const;
  bool step(int channel);
  // Whether a transfer of type may go on channel now.
  bool serves(int channel, Type type) const;
  void catch_up_clients();

  std::array<Chip, 2> chips_;
  std::array<uint8_t, 16> pages_{};
  std::array<Client*, kChannels> clients_{};
};

}  // namespace dosrt::devices
