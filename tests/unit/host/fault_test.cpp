// DOSRT_FAULT: refused opens and creates, failed writes, a disk that fills.
#include <gtest/gtest.h>

#include "dosrt/dos/files.h"
#include "dosrt/host/faults.h"
#include "tests/unit/host/host_fixture.h"

namespace {

using namespace dosrt;
using host_test::HostTest;

class FaultTest : public HostTest {};

TEST_F(FaultTest, ChosenOpensAndCreatesAreRefused) {
  write("in.dat", "x");
  use_faults("open:2,create:1,open:4");
  uint16_t h;
  std::vector<dos::Error> opens;
  for (int i = 0; i < 5; ++i) {
    dos::Error err = dos::open("in.dat", dos::kRead, &h);
    opens.push_back(err);
    if (err == dos::kOk) dos::close(h);
  }
  EXPECT_EQ(opens, (std::vector<dos::Error>{dos::kOk, dos::kAccessDenied, dos::kOk, dos::kAccessDenied, dos::kOk}));
  EXPECT_EQ(dos::create("out.dat", 0, &h), dos::kAccessDenied);
  EXPECT_FALSE(dos::exists("out.dat"));
  ASSERT_EQ(dos::create("out.dat", 0, &h), dos::kOk);
  dos::close(h);
  // Streams stand on the same counters.
  use_faults("open:1");
  EXPECT_EQ(dos::file_open("in.dat", "rb"), nullptr);
  EXPECT_NE(dos::file_open("in.dat", "rb"), nullptr);
}

TEST_F(FaultTest, ChosenWriteStoresNothing) {
  use_faults("write:2");
  uint16_t h;
  ASSERT_EQ(dos::create("out.dat", 0, &h), dos::kOk);
  size_t put;
  EXPECT_EQ(dos::write(h, "one", 3, &put), dos::kOk);
  EXPECT_EQ(put, 3u);
  EXPECT_EQ(dos::write(h, "two", 3, &put), dos::kHandleDiskFull);
  EXPECT_EQ(put, 0u);
  EXPECT_EQ(dos::write(h, "six", 3, &put), dos::kOk);
  // Console writes are not counted.
  EXPECT_EQ(dos::write(3, "nul", 3, &put), dos::kOk);
  dos::close(h);
  EXPECT_EQ(read("out.dat"), "onesix");
}

TEST_F(FaultTest, DiskFillsAfterSoManyBytes) {
  use_faults("write-after:10");
  uint16_t h;
  ASSERT_EQ(dos::create("a.dat", 0, &h), dos::kOk);
  size_t put;
  EXPECT_EQ(dos::write(h, "123456", 6, &put), dos::kOk);
  EXPECT_EQ(dos::write(h, "789abc", 6, &put), dos::kHandleDiskFull);
  EXPECT_EQ(put, 4u);
  EXPECT_EQ(dos::write(h, "d", 1, &put), dos::kHandleDiskFull);
  EXPECT_EQ(put, 0u);
  dos::close(h);
  EXPECT_EQ(read("a.dat"), "123456789a");
}

TEST_F(FaultTest, StreamSeesTheFullDisk) {
  use_faults("write-after:5000");
  dos::File* f = dos::file_open("big.bin", "wb");
  ASSERT_NE(f, nullptr);
  std::string block(8192, 'b');
  EXPECT_EQ(dos::file_write(block.data(), 1, block.size(), f), 5000u);
  EXPECT_TRUE(dos::file_error(f));
  EXPECT_EQ(dos::file_close(f), 0);
  // A small write is held in the buffer; its failure shows at the close.
  use_faults("write:1");
  f = dos::file_open("small.bin", "wb");
  EXPECT_EQ(dos::file_write("abc", 1, 3, f), 3u);
  EXPECT_EQ(dos::file_close(f), -1);
  EXPECT_EQ(read("small.bin"), "");
}

TEST_F(FaultTest, MalformedSettingEndsTheRun) {
  for (const char* bad : {"open", "open:x", "open:0", "read:1", "write-after:"}) {
    env_.set("DOSRT_FAULT", bad);
    EXPECT_EXIT(dosrt::host::load_faults(), ::testing::ExitedWithCode(255), "DOSRT_FAULT") << bad;
  }
}

}  // namespace
