// The 8237A pair as software programs it and as a device moves bytes through
// it: the flip-flop, read-back, status, masks, the page registers, terminal
// count with and without auto-initialisation, decrement and the 64 KiB wrap
// inside a page, and the clients that catch up before software looks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "dosrt/base/memory.h"
#include "dosrt/devices/board.h"
#include "dosrt/devices/dma_controller.h"

namespace {

using dosrt::devices::Board;
using dosrt::devices::DmaControllers;

struct Access {
  bool out;
  uint16_t port;
  uint8_t value;  // written, or expected
};
constexpr Access out(uint16_t port, uint8_t value) { return {true, port, value}; }
constexpr Access in(uint16_t port, uint8_t value) { return {false, port, value}; }

struct Dma : ::testing::Test {
  void run(const std::vector<Access>& accesses) {
    for (size_t i = 0; i < accesses.size(); ++i) {
      const Access& a = accesses[i];
      if (a.out) {
        board.write(a.port, a.value);
        continue;
      }
      char where[48];
      std::snprintf(where, sizeof where, "access %zu: in %02Xh", i, a.port);
      EXPECT_EQ(board.read(a.port), a.value) << where;
    }
  }
  // Channel 1 (page 83h) set up as a driver does it, left masked.
  void program(uint8_t mode, uint8_t page, uint16_t address, uint16_t count) {
    run({out(0x0A, 0x05), out(0x0C, 0), out(0x0B, mode), out(0x02, uint8_t(address)), out(0x02, uint8_t(address >> 8)),
         out(0x83, page), out(0x03, uint8_t(count)), out(0x03, uint8_t(count >> 8))});
  }
  Board board{8'000'000};
  DmaControllers& dma = board.add(std::make_unique<DmaControllers>(board));
  dosrt::base::Memory& memory = dosrt::base::memory();
};

TEST_F(Dma, RegistersReadBackThroughTheFlipFlop) {
  const struct {
    const char* what;
    std::vector<Access> accesses;
  } cases[] = {
      {"address and count, low byte first",
       {out(0x0C, 0), out(0x02, 0x34), out(0x02, 0x12), out(0x03, 0x78), out(0x03, 0x56), in(0x02, 0x34),
        in(0x02, 0x12), in(0x03, 0x78), in(0x03, 0x56)}},
      {"one flip-flop for every register: a stray read shifts the next",
       {out(0x0C, 0), out(0x06, 0xCD), out(0x06, 0xAB), in(0x06, 0xCD), in(0x07, 0x00), in(0x06, 0xCD), out(0x0C, 0),
        in(0x06, 0xCD), in(0x06, 0xAB)}},
      {"a master clear clears the flip-flop and keeps the addresses",
       {out(0x0C, 0), out(0x04, 0x11), out(0x0D, 0), out(0x04, 0x22), out(0x04, 0x33), in(0x04, 0x22), in(0x04, 0x33)}},
      {"the temporary register and the ports that hold nothing to read",
       {out(0x0D, 0), in(0x0D, 0x00), in(0x09, 0xFF), in(0x0A, 0xFF), in(0x0B, 0xFF), in(0x0C, 0xFF), in(0x0E, 0xFF),
        in(0x0F, 0xFF)}},
      {"the second controller on the even ports, the odd ones the same",
       {out(0xD8, 0), out(0xC4, 0x21), out(0xC5, 0x43), out(0xC6, 0xFE), out(0xC6, 0xFF), in(0xC4, 0x21),
        in(0xC4, 0x43), in(0xC6, 0xFE), in(0xC6, 0xFF), in(0xD0, 0x00)}},
      {"the page registers are latches, 80h among them",
       {out(0x80, 0x5A), out(0x83, 0x0F), out(0x8F, 0x77), in(0x80, 0x5A), in(0x83, 0x0F), in(0x8F, 0x77),
        in(0x81, 0x00)}},
      {"the software request shows in the status", {out(0x09, 0x06), in(0x08, 0x40), out(0x09, 0x02), in(0x08, 0x00)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dma.power_on();
    run(c.accesses);
  }
}

TEST_F(Dma, ADeviceMovesBytesAtTheChannelsAddressUntilItsTerminalCount) {
  // Modes for channel 1, single transfers: read (memory to device) 49h,
  // write 45h, verify 41h; read with auto-init 59h, with decrement 69h.
  struct Setup {
    uint8_t mode, page;
    uint16_t address, count;
  };
  struct After {
    uint16_t address, count;
    uint8_t status;  // read once after the transfer
    bool masked;
  };
  const Setup block{0x49, 0x01, 0x2000, 3};
  const std::vector<uint32_t> none;
  const After after_auto{0x2001, 0, 0x02, false};  // reloaded twice, one byte into the block
  const struct {
    const char* what;
    Setup setup;
    std::vector<Access> before;  // after the programming, before the transfer
    unsigned asked;
    std::vector<uint32_t> from;  // the linear addresses the bytes come from
    After after;
  } cases[] = {
      {"part of a block", block, {out(0x0A, 1)}, 2, {0x12000, 0x12001}, {0x2002, 1, 0x00, false}},
      // The count passes 0 and the channel masks itself.
      {"the whole block", block, {out(0x0A, 1)}, 6, {0x12000, 0x12001, 0x12002, 0x12003}, {0x2004, 0xFFFF, 0x02, true}},
      {"auto-init",
       {0x59, 0x01, 0x2000, 1},
       {out(0x0A, 1)},
       5,
       {0x12000, 0x12001, 0x12000, 0x12001, 0x12000},
       after_auto},
      {"decrement", {0x69, 0x00, 0x0102, 2}, {out(0x0A, 1)}, 3, {0x0102, 0x0101, 0x0100}, {0x00FF, 0xFFFF, 0x02, true}},
      {"page wrap", {0x49, 0x02, 0xFFFF, 1}, {out(0x0A, 1)}, 2, {0x2FFFF, 0x20000}, {0x0001, 0xFFFF, 0x02, true}},
      {"wrap at 1 MiB", {0x49, 0x10, 0x0005, 0}, {out(0x0A, 1)}, 1, {0x00005}, {0x0006, 0xFFFF, 0x02, true}},
      {"masked", block, {}, 2, none, {0x2000, 3, 0x00, true}},
      {"every mask cleared", block, {out(0x0E, 0)}, 1, {0x12000}, {0x2001, 2, 0x00, false}},
      {"every mask written", block, {out(0x0E, 0), out(0x0F, 0x02)}, 1, none, {0x2000, 3, 0x00, true}},
      {"set for a write", {0x45, 0x01, 0x2000, 3}, {out(0x0A, 1)}, 2, none, {0x2000, 3, 0x00, false}},
      {"set to verify", {0x41, 0x01, 0x2000, 3}, {out(0x0A, 1)}, 2, none, {0x2000, 3, 0x00, false}},
      {"controller disabled", block, {out(0x0A, 1), out(0x08, 0x04)}, 2, none, {0x2000, 3, 0x00, false}},
      {"master clear", block, {out(0x0A, 1), out(0x0D, 0)}, 2, none, {0x2000, 3, 0x00, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dma.power_on();
    for (uint32_t a : {0x0100u, 0x0101u, 0x0102u, 0x0005u, 0x12000u, 0x12001u, 0x12002u, 0x12003u, 0x2FFFFu, 0x20000u})
      memory.write8(a, uint8_t(a ^ a >> 8 ^ a >> 16));
    program(c.setup.mode, c.setup.page, c.setup.address, c.setup.count);
    run(c.before);
    std::vector<uint8_t> got(c.asked, 0xEE);
    ASSERT_EQ(dma.read_transfer(1, got.data(), c.asked), c.from.size());
    for (size_t i = 0; i < c.from.size(); ++i)
      EXPECT_EQ(got[i], uint8_t(c.from[i] ^ c.from[i] >> 8 ^ c.from[i] >> 16)) << "byte " << i;
    EXPECT_EQ(dma.address(1), c.after.address);
    EXPECT_EQ(dma.count(1), c.after.count);
    run({in(0x08, c.after.status), in(0x08, 0x00)});  // reading the status clears its terminal counts
    uint8_t byte;
    if (c.after.masked) {
      EXPECT_EQ(dma.read_transfer(1, &byte, 1), 0u) << "the channel is masked";
    }
    run({out(0x0C, 0), in(0x03, uint8_t(c.after.count)), in(0x03, uint8_t(c.after.count >> 8))});
  }
}

TEST_F(Dma, AWriteTransferPutsTheDevicesBytesInMemory) {
  memory.write8(0x34567, 0);
  memory.write8(0x34568, 0);
  program(0x45, 0x03, 0x4567, 1);
  run({out(0x0A, 1)});
  const uint8_t bytes[] = {0x80, 0x81, 0x82};
  EXPECT_EQ(dma.write_transfer(1, bytes, 3), 2u);
  EXPECT_EQ(memory.read8(0x34567), 0x80);
  EXPECT_EQ(memory.read8(0x34568), 0x81);
  EXPECT_EQ(memory.read8(0x34569), 0x00) << "nothing past the terminal count";
  uint8_t byte;
  EXPECT_EQ(dma.read_transfer(1, &byte, 1), 0u) << "a read on a channel set up to write";
}

TEST_F(Dma, WordChannelsAndTheCascadeMoveNothing) {
  uint8_t byte;
  for (int channel : {4, 5, 7}) {
    SCOPED_TRACE(channel);
    EXPECT_EQ(dma.read_transfer(channel, &byte, 1), 0u);
    EXPECT_EQ(dma.write_transfer(channel, &byte, 1), 0u);
  }
}

// A device that wants one byte every time it is asked to catch up, and shows
// its request while it gets none.
struct Hungry : DmaControllers::Client {
  explicit Hungry(DmaControllers& d) : dma(d) {}
  void catch_up() override {
    ++calls;
    uint8_t byte;
    const bool got = dma.read_transfer(1, &byte, 1) == 1;
    dma.set_request(1, !got);
  }
  DmaControllers& dma;
  int calls = 0;
};

TEST_F(Dma, ClientsCatchUpBeforeEveryAccessAndAfterEveryWrite) {
  Hungry device(dma);
  program(0x49, 0x00, 0x0000, 9);
  dma.connect(1, device);
  device.calls = 0;
  run({in(0x08, 0x20)});  // the request shows while the channel is masked
  EXPECT_EQ(device.calls, 1);
  run({out(0x0A, 0x01)});
  EXPECT_EQ(device.calls, 3);
  EXPECT_EQ(dma.count(1), 8) << "served as soon as it was unmasked";
  run({out(0x0C, 0), in(0x03, 5), in(0x03, 0)});  // a byte more at each access, two at a write
  run({in(0x08, 0x00)});
}

}  // namespace
