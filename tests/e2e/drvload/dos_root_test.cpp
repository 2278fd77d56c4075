// ".." at a drive's root: every path service of driver code stays on the
// drive, before any change of folder and after one, and the files in the
// host folder above the drive are never reached.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/drvload/dos_calls.h"
#include "tests/support/e2e.h"

namespace {

using namespace dos_calls;

class DosRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    s.write("OUTSIDE.TXT", "outside");
    s.write("c/INSIDE.TXT", "inside");
    s.write("c/SUB/DEEP.TXT", "deep");
  }
  // Each path service with a name one folder above where it runs; inside
  // names INSIDE.TXT from there.
  static std::vector<Call> climbing(const std::string& up, const std::string& inside = "C:\\INSIDE.TXT") {
    return {
        create(up + "MADE.TXT"),
        open(up + "OUTSIDE.TXT", 0),
        at(0x4100, up + "OUTSIDE.TXT"),
        at(0x4300, up + "OUTSIDE.TXT"),
        at(0x4301, up + "OUTSIDE.TXT", 1),
        find_first(up + "*.*", 0),
        find_first(up + "OUTSIDE.TXT", 0),
        {0x5600, 0, 0, 0, kDsDx | kEsDi, inside, up + "MOVED.TXT"},
        {0x5600, 0, 0, 0, kDsDx | kEsDi, up + "OUTSIDE.TXT", "MOVED.TXT"},
        at(0x3B00, up),
    };
  }
  void expect_refused(const std::vector<Reply>& r, size_t from, size_t count) {
    ASSERT_GE(r.size(), from + count);
    for (size_t i = from; i < from + count; ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(r[i].carry) << "AH=" << std::hex << int(r[i].ah);
      EXPECT_EQ(r[i].ax, 3) << "AH=" << std::hex << int(r[i].ah);
    }
  }
  void expect_untouched() {
    EXPECT_EQ(s.read("OUTSIDE.TXT"), "outside");
    EXPECT_EQ(s.read("c/INSIDE.TXT"), "inside");
    for (const char* name : {"MADE.TXT", "MOVED.TXT", "c/MOVED.TXT"}) EXPECT_FALSE(s.exists(name)) << name;
    EXPECT_EQ(::access(s.path("OUTSIDE.TXT").c_str(), W_OK), 0) << "still writable";
  }

  e2e::Scratch s;
};

TEST_F(DosRoot, NoPathServiceClimbsAboveTheDrivesRoot) {
  e2e::Options options;
  options.env = {{"DOSRT_DRIVE_C", s.path("c").string()}};
  for (const std::string up : {"..\\", "\\..\\", "C:..\\", "C:\\..\\", "SUB\\..\\..\\"}) {
    SCOPED_TRACE(up);
    const std::vector<Call> calls = climbing(up);
    expect_refused(run(s, calls, options, "c"), 0, calls.size());
    expect_untouched();
  }
  // After a change of folder, the same from a folder below the root.
  std::vector<Call> calls = {at(0x3B00, "SUB"), open("..\\INSIDE.TXT", 0)};
  for (const Call& c : climbing("..\\..\\")) calls.push_back(c);
  const std::vector<Reply> r = run(s, calls, options, "c");
  ASSERT_GE(r.size(), 2u);
  EXPECT_FALSE(r[0].carry);
  EXPECT_FALSE(r[1].carry) << "one step back is the root";
  expect_refused(r, 2, calls.size() - 2);
  expect_untouched();
}

// With Z: narrowed to a folder that does not hold the current one, the
// current folder lies on no drive: driver code reaches what is in it and
// below it, and ".." never leaves it.
TEST_F(DosRoot, ACurrentFolderOnNoDriveIsNeverLeft) {
  e2e::Options options;
  s.write("z/KEEP", "");
  options.env = {{"DOSRT_DRIVE_Z", s.path("z").string()}};
  std::vector<Call> calls = {open("INSIDE.TXT", 0), open("SUB\\..\\INSIDE.TXT", 0)};
  for (const Call& c : climbing("..\\", "INSIDE.TXT")) calls.push_back(c);
  calls.pop_back();  // a change of folder would move to Z:'s root
  const std::vector<Reply> r = run(s, calls, options, "c");
  ASSERT_GE(r.size(), 2u);
  EXPECT_FALSE(r[0].carry);
  EXPECT_FALSE(r[1].carry);
  expect_refused(r, 2, calls.size() - 2);
  expect_untouched();
}

}  // namespace
