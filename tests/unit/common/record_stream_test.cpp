// Records read and written through a DOS stream: numbers, texts, moving
// about with the position and length kept, copies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/record_stream.h"
#include "tests/unit/dosrt/host_fixture.h"

namespace {

namespace dos = dosrt::dos;
using host_test::HostTest;

class RecordStreamTest : public HostTest {
 protected:
  RecordStream open(const std::string& bytes, const char* mode = "rb") {
    write("r.bin", bytes);
    f_ = dos::file_open("r.bin", mode);
    EXPECT_NE(f_, nullptr);
    return RecordStream(f_);
  }
  void TearDown() override {
    if (f_) dos::file_close(f_);
    HostTest::TearDown();
  }
  dos::File* f_ = nullptr;
};

TEST_F(RecordStreamTest, NumbersAreLittleEndianAndMoveThePosition) {
  RecordStream in = open(std::string("\x01\x34\x12\x78\x56\x34\x12\xFF", 8));
  EXPECT_EQ(in.length(), 8);
  uint8_t b;
  uint16_t w;
  uint32_t d;
  ASSERT_TRUE(in.u8(&b));
  ASSERT_TRUE(in.le16(&w));
  ASSERT_TRUE(in.le32(&d));
  EXPECT_EQ(b, 0x01);
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(d, 0x12345678u);
  EXPECT_EQ(in.position(), 7);
  EXPECT_EQ(in.position(), dos::file_tell(f_));
  // One byte left: a 16-bit number does not fit.
  EXPECT_TRUE(in.holds(1));
  EXPECT_FALSE(in.holds(2));
  EXPECT_FALSE(in.holds(-1));
  EXPECT_FALSE(in.le16(&w));
  EXPECT_EQ(in.position(), 8);
}

TEST_F(RecordStreamTest, BufferFormsRoundTrip) {
  uint8_t p[4];
  put_le32(p, 0xA1B2C3D4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p), 4), "\xD4\xC3\xB2\xA1");
  EXPECT_EQ(get_le32(p), 0xA1B2C3D4u);
  EXPECT_EQ(get_le16(p + 2), 0xA1B2);
}

TEST_F(RecordStreamTest, TextsEndAtTheirNulTheirRoomOrTheFile) {
  struct Case {
    const char* name;
    std::string file;
    size_t room;
    RecordStream::TextEnd end;
    int64_t position;
  } cases[] = {
      {"ended by NUL", std::string("AB\0C", 4), 8, RecordStream::TextEnd::kNul, 3},
      {"room filled", "ABCDEF", 4, RecordStream::TextEnd::kFull, 4},
      {"file ended", "AB", 8, RecordStream::TextEnd::kInputEnded, 2},
  };
  for (const Case& c : cases) {
    RecordStream in = open(c.file);
    char buffer[8] = {};
    EXPECT_EQ(in.text(buffer, c.room), c.end) << c.name;
    EXPECT_EQ(in.position(), c.position) << c.name;
    dos::file_close(f_);
    f_ = nullptr;
  }
  char out[5];
  const uint8_t full[4] = {'W', 'X', 'Y', 'Z'}, short_one[4] = {'Q', 0, 'R', 'S'};
  fixed_text(full, 4, out);
  EXPECT_STREQ(out, "WXYZ");
  fixed_text(short_one, 4, out);
  EXPECT_STREQ(out, "Q");
}

TEST_F(RecordStreamTest, SkipsReadThroughShortGapsAndSeekLongOnes) {
  std::string file(200000, '\0');
  file[10] = 'a';
  file[150000] = 'b';
  RecordStream in = open(file);
  uint8_t b;
  ASSERT_TRUE(in.skip_to(10));
  ASSERT_TRUE(in.u8(&b));
  EXPECT_EQ(b, 'a');
  ASSERT_TRUE(in.skip_to(150000));  // far: a seek
  EXPECT_EQ(dos::file_tell(f_), 150000);
  ASSERT_TRUE(in.u8(&b));
  EXPECT_EQ(b, 'b');
  EXPECT_FALSE(in.skip_to(100)) << "behind the reading";
  EXPECT_FALSE(in.skip(-1));
  EXPECT_FALSE(in.skip_to(300000)) << "far past the end";
  EXPECT_TRUE(in.skip_to(199990));
  EXPECT_FALSE(in.skip(20)) << "near, past the end";
  EXPECT_TRUE(in.seek(10));
  ASSERT_TRUE(in.u8(&b));
  EXPECT_EQ(b, 'a');
  EXPECT_TRUE(in.skip_text());
  EXPECT_EQ(in.position(), 12);
}

TEST_F(RecordStreamTest, StartsWhereTheStreamStands) {
  write("r.bin", "0123456789");
  f_ = dos::file_open("r.bin", "rb");
  ASSERT_EQ(dos::file_seek(f_, 4, dos::kSeekSet), 0);
  RecordStream in(f_);
  EXPECT_EQ(in.position(), 4);
  EXPECT_TRUE(in.holds(6));
  EXPECT_FALSE(in.holds(7));
}

TEST_F(RecordStreamTest, CopiesAndWritesKeepPositionAndLength) {
  RecordStream in = open("headBODYtail");
  dos::File* out_file = dos::file_open("o.bin", "w+b");
  ASSERT_NE(out_file, nullptr);
  RecordStream out(out_file);
  EXPECT_EQ(out.length(), 0);
  ASSERT_TRUE(out.put_u8(0x01) && out.put_le16(0x0302) && out.put_le32(0x07060504));
  EXPECT_EQ(out.position(), 7);
  EXPECT_EQ(out.length(), 7);
  ASSERT_TRUE(in.skip(4));
  char buffer[2];
  EXPECT_EQ(in.copy_to(out_file, 4, buffer, sizeof buffer), 4);
  EXPECT_EQ(in.position(), 8);
  EXPECT_TRUE(in.bytes(buffer, 2));
  EXPECT_EQ(std::string(buffer, 2), "ta");
  EXPECT_EQ(dos::file_close(out_file), 0);
  const std::string written = std::string("\x01\x02\x03\x04\x05\x06\x07", 7) + "BODY";
  EXPECT_EQ(read("o.bin"), written);
}

}  // namespace
