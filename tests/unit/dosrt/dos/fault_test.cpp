// DOSRT_FAULT: refused opens and creates, failed writes, a disk that fills.
#include <gtest/gtest.h>

#include "dosrt/dos/handles.h"
#include "dosrt/dos/streams.h"
#include "dosrt/host/faults.h"
#include "tests/unit/dosrt/host_fixture.h"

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

TEST_F(FaultTest, WritesFailAsOnAFullDisk) {
  using Result = std::pair<dos::Error, size_t>;
  struct Case {
    const char* setting;
    std::vector<std::string> writes;
    std::vector<Result> results;
    std::string stored;
  } cases[] = {
      // The chosen write stores nothing; the ones after it work again.
      {"write:2", {"one", "two", "six"}, {{dos::kOk, 3}, {dos::kHandleDiskFull, 0}, {dos::kOk, 3}}, "onesix"},
      // The disk takes so many bytes in all, and then no more.
      {"write-after:10", {"123456", "789abc", "d"}, {{dos::kOk, 6}, {dos::kHandleDiskFull, 4}, {dos::kHandleDiskFull, 0}},
       "123456789a"},
      {"write:1,write-after:4", {"ab", "cdef", "g"}, {{dos::kHandleDiskFull, 0}, {dos::kOk, 4}, {dos::kHandleDiskFull, 0}},
       "cdef"},
      // A write of nothing counts too, and fails when chosen.
      {"write:3", {"abc", "", "", "d"}, {{dos::kOk, 3}, {dos::kOk, 0}, {dos::kHandleDiskFull, 0}, {dos::kOk, 1}},
       "abcd"},
  };
  for (const Case& c : cases) {
    use_faults(c.setting);
    uint16_t h;
    ASSERT_EQ(dos::create("out.dat", 0, &h), dos::kOk);
    std::vector<Result> results;
    for (const std::string& w : c.writes) {
      size_t put = 0;
      dos::Error err = dos::write(h, w.data(), w.size(), &put);
      results.emplace_back(err, put);
      // Device writes are not counted.
      size_t ignored;
      dos::write(3, "nul", 3, &ignored);
    }
    dos::close(h);
    EXPECT_EQ(results, c.results) << c.setting;
    EXPECT_EQ(read("out.dat"), c.stored) << c.setting;
  }
}

TEST_F(FaultTest, StreamSeesTheFullDisk) {
  use_faults("write-after:5000");
  dos::File* f = dos::file_open("big.bin", "wb");
  ASSERT_NE(f, nullptr);
  std::string block(8192, 'b');
  EXPECT_EQ(dos::file_write(block.data(), 1, block.size(), f), 5000u);
  EXPECT_TRUE(dos::file_error(f));
  EXPECT_EQ(dos::file_close(f), 0);
  // A text stream stops at the full disk too, having stored what fit.
  use_faults("write-after:100");
  f = dos::file_open("lines.txt", "w");
  std::string lines;
  for (int i = 0; i < 5000; ++i) lines += "ab\n";
  EXPECT_LT(dos::file_write(lines.data(), 1, lines.size(), f), lines.size());
  EXPECT_TRUE(dos::file_error(f));
  dos::file_close(f);
  std::string stored;
  while (stored.size() < 100) stored += "ab\r\n";
  stored.resize(100);
  EXPECT_EQ(read("lines.txt"), stored);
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
