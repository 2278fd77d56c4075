// FZ decompression: the token rules, the limits, and damaged streams that
// must never write outside the output area.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "dosrt/dos/memory_services.h"
#include "dosrt/dos/streams.h"
#include "kernel/qorvzn10.h"
#include "tests/unit/kernel/fz_pack.h"
#include "tests/unit/kernel/kernel_machine.h"

namespace kernel_test {
namespace {

using namespace qorvzn10;
namespace dos = dosrt::dos;

constexpr uint8_t kUntouched = 0xCC;

class FzDecompress : public KernelMachine {
 protected:
  void SetUp() override {
    KernelMachine::SetUp();
    uint16_t largest = 0;
    ASSERT_EQ(dos::allocate(0x1000, &out_seg_, &largest), dos::kOk);
  }
  // Unpacks packed (with the given packed size) into a 64 KiB area pre-filled
  // with kUntouched, at most room bytes; the result and the area's bytes.
  int unpack(const std::string& packed, uint16_t packed_size, uint32_t room, std::string* out,
             size_t keep = 0) {
    dosrt::base::memory().fill({0, out_seg_}, kUntouched, 0x10000);
    std::string path = write_file("packed.bin", packed);
    dos::File* f = dos::file_open(path.c_str(), "rb");
    EXPECT_NE(f, nullptr);
    int r = fz_decompress({0, out_seg_}, f, packed_size, room);
    dos::file_close(f);
    *out = guest_bytes({0, out_seg_}, keep ? keep : room + 1);
    return r;
  }
  uint16_t out_seg_ = 0;
};

std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += char(c);
  return s;
}

TEST_F(FzDecompress, TokenRules) {
  struct Case { const char* name; std::string packed; uint16_t size; std::string expected; };
  const Case cases[] = {
      {"escape and copy of the last byte", bytes({0xAA, 0x41, 0xAA, 0x00, 0xAA, 0x03, 0xFF}), 7,
       bytes({0x41, 0xAA, 0xAA, 0xAA, 0xAA})},
      {"copy from two back overlaps itself", bytes({0xAA, 0x41, 0xAA, 0x00, 0xAA, 0x03, 0xFE}), 7,
       bytes({0x41, 0xAA, 0x41, 0xAA, 0x41})},
      {"packed size 0", bytes({0xAA, 0x41, 0x42}), 0, ""},
      {"packed size 1", bytes({0xAA, 0x41, 0x42}), 1, ""},
      {"limit stops at a token's first byte", bytes({0xAA, 0x41, 0x42, 0x43}), 3, "AB"},
      {"a token begun within the limit reads past it", bytes({0xAA, 0x41, 0xAA, 0x03, 0xFF}), 3, "AAAA"},
      {"input ends before the limit", bytes({0xAA, 0x41, 0x42}), 100, "AB"},
      {"empty input", "", 5, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(unpack(c.packed, c.size, 1000, &out), kFzDone) << c.name;
    EXPECT_EQ(out.substr(0, c.expected.size()), c.expected) << c.name;
    EXPECT_EQ(uint8_t(out[c.expected.size()]), kUntouched) << c.name;
  }
}

TEST_F(FzDecompress, CopyReachesBackTwoHundredFiftySixBytes) {
  std::string data;
  for (int i = 0; i < 256; ++i) data += char(i == 0xAA ? 0 : i);
  std::string packed = bytes({0xAA}) + data + bytes({0xAA, 0x02, 0x00});
  std::string out;
  ASSERT_EQ(unpack(packed, uint16_t(packed.size()), 1000, &out), kFzDone);
  EXPECT_EQ(out.substr(256, 2), data.substr(0, 2));
}

TEST_F(FzDecompress, RoundTripsRandomData) {
  std::mt19937 rng(20240501);
  for (int round = 0; round < 40; ++round) {
    size_t size = std::uniform_int_distribution<size_t>(0, 6000)(rng);
    int alphabet = std::uniform_int_distribution<int>(1, 256)(rng);
    std::string data(size, '\0');
    for (char& c : data) c = char(std::uniform_int_distribution<int>(0, alphabet - 1)(rng));
    uint8_t escape = uint8_t(std::uniform_int_distribution<int>(0, 255)(rng));
    std::string packed = fz_pack(data, escape);
    ASSERT_LT(packed.size(), 65536u);
    std::string out;
    ASSERT_EQ(unpack(packed, uint16_t(packed.size()), uint32_t(size), &out), kFzDone) << round;
    EXPECT_EQ(out.substr(0, size), data) << round;
    EXPECT_EQ(uint8_t(out[size]), kUntouched) << round;
  }
}

TEST_F(FzDecompress, StopsAfterMoreThan65510Bytes) {
  std::string data(65520, 'z');
  for (size_t i = 0; i < data.size(); i += 3) data[i] = char('a' + i % 7);
  std::string packed = bytes({0xAA}) + data;  // literals only
  std::string out;
  EXPECT_EQ(unpack(packed, 0xFFFF, 65536, &out, 65536), kFzTooLong);
  EXPECT_EQ(out.substr(0, 65511), data.substr(0, 65511));
  EXPECT_EQ(uint8_t(out[65511]), kUntouched);
}

TEST_F(FzDecompress, DamagedStreamsFailWithoutWritingOutsideTheArea) {
  struct Case { const char* name; std::string packed; uint32_t room; };
  const Case cases[] = {
      {"copy before the start", bytes({0xAA, 0x41, 0xAA, 0x02, 0xFE}), 100},
      {"copy from 256 back at the start", bytes({0xAA, 0xAA, 0x01, 0x00}), 100},
      {"input ends after the escape", bytes({0xAA, 0x41, 0xAA}), 100},
      {"input ends inside a copy token", bytes({0xAA, 0x41, 0xAA, 0x03}), 100},
      {"literals past the room", bytes({0xAA, 0x41, 0x42, 0x43, 0x44}), 3},
      {"escaped escape past the room", bytes({0xAA, 0x41, 0xAA, 0x00}), 1},
      {"copy past the room", bytes({0xAA, 0x41, 0xAA, 0x05, 0xFF}), 4},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(unpack(c.packed, 100, c.room, &out), kFzDamaged) << c.name;
    EXPECT_EQ(uint8_t(out[c.room]), kUntouched) << c.name;
  }
}

}  // namespace
}  // namespace kernel_test
