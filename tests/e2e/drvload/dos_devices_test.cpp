// DOS's character devices as driver code meets them: opened by name in any
// folder that exists, with their device information words, reading and
// writing as DOS does on a machine without the ports behind AUX and PRN.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/drvload/dos_calls.h"
#include "tests/support/e2e.h"

namespace {

using namespace dos_calls;

class DosDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    s.write("c/SUB/KEEP.TXT", "k");
    // Host files named like devices: DOS never reaches them by those names.
    for (const char* name : {"c/NUL", "c/con.txt", "c/SUB/PRN", "c/aux"}) s.write(name, "host file");
    options.env = {{"DOSRT_DRIVE_C", s.path("c").string()}};
  }
  std::vector<Reply> run(const std::vector<Call>& calls, e2e::Result* result = nullptr) {
    return dos_calls::run(s, calls, options, "c", result);
  }

  e2e::Scratch s;
  e2e::Options options;
};

TEST_F(DosDevices, NamesOpenTheDevicesWithTheirInformation) {
  struct Case {
    const char* name;
    uint16_t info;
  } cases[] = {
      {"NUL", 0x8084},         {"nul", 0x8084},        {"NUL.TXT", 0x8084},  {"C:\\NUL", 0x8084},
      {"C:\\SUB\\NUL", 0x8084}, {"SUB\\..\\NUL", 0x8084}, {"C:NUL", 0x8084},    {"CON", 0x80D3},
      {"con.txt", 0x80D3},     {"C:\\SUB\\CON", 0x80D3}, {"AUX", 0x80C0},      {"COM1", 0x80C0},
      {"PRN", 0xA0C0},         {"SUB\\PRN", 0xA0C0},   {"LPT1.DOC", 0xA0C0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Reply> r = run({open(c.name), on_handle(0x4400), on_handle(0x3E00)});
    ASSERT_EQ(r.size(), 3u);
    EXPECT_FALSE(r[0].carry) << "error " << r[0].ax;
    EXPECT_EQ(r[0].ax, 5) << "the first free handle";
    EXPECT_FALSE(r[1].carry);
    EXPECT_EQ(r[1].dx, c.info);
    EXPECT_FALSE(r[2].carry);
  }
  const std::vector<Reply> made = run({create("NUL"), on_handle(0x4400)});
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[1].dx, 0x8084) << "a create opens the device";
  for (const char* name : {"c/NUL", "c/con.txt", "c/SUB/PRN", "c/aux"}) EXPECT_EQ(s.read(name), "host file") << name;
}

// A device is no file: it cannot be deleted, renamed, renamed to or given
// attributes, and the host files of those names stay as they are.  A name in
// a folder that is not there is no device either.
TEST_F(DosDevices, DevicesAreNoFiles) {
  struct Case {
    Call call;
    uint16_t error;
  } cases[] = {
      {open("NOSUCH\\NUL"), 3},
      {open("C:\\NOSUCH\\CON"), 3},
      {create("NOSUCH\\PRN"), 3},
      {open("Q:\\NUL"), 15},
      {open("NULL"), 2},  // a longer name is a file
      {open("CONS.TXT"), 2},
      {at(0x4100, "NUL"), 5},
      {at(0x4100, "SUB\\PRN.TXT"), 5},
      {{0x5600, 0, 0, 0, kDsDx | kEsDi, "CON", "X.TXT"}, 5},
      {{0x5600, 0, 0, 0, kDsDx | kEsDi, "SUB\\KEEP.TXT", "AUX"}, 5},
      {at(0x4300, "NUL"), 2},
      {at(0x4301, "aux", 1), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call.text);
    const std::vector<Reply> r = run({c.call});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].carry);
    EXPECT_EQ(r[0].ax, c.error);
  }
  for (const char* name : {"c/NUL", "c/con.txt", "c/SUB/PRN", "c/aux", "c/SUB/KEEP.TXT"})
    EXPECT_TRUE(s.exists(name)) << name;
  EXPECT_FALSE(s.exists("c/X.TXT"));
}

// Handles 3 and 4 are AUX and PRN; the standard handles stay the console's.
TEST_F(DosDevices, TheHandlesAProcessStartsWith) {
  const std::vector<Reply> r = run({handle_call(0x4400, 3), handle_call(0x4400, 4), handle_call(0x4400, 1)});
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].dx, 0x80C0);
  EXPECT_EQ(r[1].dx, 0xA0C0);
  EXPECT_EQ(r[2].dx, 0x80D3) << "standard output is a pipe: the console";
}

TEST_F(DosDevices, ReadingAndWriting) {
  struct Case {
    const char* name;
    const char* read;  // what a read of 16 bytes gives
    bool echoed;       // a write reaches standard output
  } cases[] = {
      {"NUL", "", false},
      {"AUX", "", false},
      {"PRN", "", false},
      {"CON", "typed", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options.input = "typed";
    e2e::Result result;
    const std::vector<Reply> r =
        run({open(c.name), write_handle("<written>\n"), read_handle(16), on_handle(0x3E00)}, &result);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_FALSE(r[1].carry);
    EXPECT_EQ(r[1].ax, 10) << "every byte taken";
    EXPECT_FALSE(r[2].carry);
    EXPECT_EQ(r[2].extra, std::string(" [") + c.read + "]");
    EXPECT_EQ(result.out.find("<written>") != std::string::npos, c.echoed) << result.out;
  }
  EXPECT_EQ(s.read("c/NUL"), "host file");
}

}  // namespace
