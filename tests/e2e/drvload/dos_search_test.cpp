// The directory search and file attributes as driver code meets them: which
// entries each attribute mask finds, folders with "." and ".." below a
// drive's root, names in DOS's upper case, hidden, system and archive kept
// by 43h and seen by the search, and a read-only file that 41h refuses.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/e2e/drvload/dos_calls.h"
#include "tests/support/e2e.h"

namespace {

using namespace dos_calls;
using Names = std::vector<std::string>;

constexpr size_t kMostFound = 12;

class DosSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"c/D/plain.txt", "c/D/Mixed.Txt", "c/D/HID.TXT", "c/D/SYS.DAT", "c/D/BOTH.TXT",
                             "c/D/RO.TXT", "c/D/SUB/inner.txt"})
      s.write(name, name);
    ::chmod(s.path("c/D/RO.TXT").c_str(), 0444);
    options.env = {{"DOSRT_DRIVE_C", s.path("c").string()}};
  }
  std::vector<Reply> run(const std::vector<Call>& calls) { return dos_calls::run(s, calls, options, "c"); }

  // Hides HID.TXT, makes SYS.DAT a system file and BOTH.TXT both.
  static std::vector<Call> mark() {
    return {at(0x4301, "D\\HID.TXT", 0x02), at(0x4301, "D\\SYS.DAT", 0x04), at(0x4301, "D\\BOTH.TXT", 0x06)};
  }
  // A search to its end: the first call and enough next ones.
  static void listing(std::vector<Call>* calls, const std::string& pattern, uint16_t attributes) {
    calls->push_back(find_first(pattern, attributes));
    for (size_t i = 1; i < kMostFound; ++i) calls->push_back(find_next());
  }
  // What the search from replies[from] on found: "NAME attribute" each.
  static Names found(const std::vector<Reply>& replies, size_t from) {
    Names names;
    for (size_t i = from; i < from + kMostFound && i < replies.size() && !replies[i].carry; ++i) {
      const std::string& e = replies[i].extra;  // " NAME AA SIZE"
      names.push_back(e.substr(1, e.rfind(' ') - 1));
    }
    return names;
  }

  e2e::Scratch s;
  e2e::Options options;
};

TEST_F(DosSearch, EachMaskFindsWhatDosFinds) {
  const Names plain = {"MIXED.TXT 20", "PLAIN.TXT 20", "RO.TXT 21"};
  struct Case {
    const char* pattern;
    uint16_t attributes;
    Names names;
  } cases[] = {
      {"D\\*.*", 0x00, plain},
      {"D\\*.*", 0x21, plain},  // read-only and archive ask for nothing more
      {"D\\*.*", 0x02, {"HID.TXT 02", "MIXED.TXT 20", "PLAIN.TXT 20", "RO.TXT 21"}},
      {"D\\*.*", 0x04, {"MIXED.TXT 20", "PLAIN.TXT 20", "RO.TXT 21", "SYS.DAT 04"}},
      {"D\\*.*", 0x06, {"BOTH.TXT 06", "HID.TXT 02", "MIXED.TXT 20", "PLAIN.TXT 20", "RO.TXT 21", "SYS.DAT 04"}},
      {"D\\*.*", 0x10, {". 10", ".. 10", "MIXED.TXT 20", "PLAIN.TXT 20", "RO.TXT 21", "SUB 10"}},
      {"D\\*.*", 0x18, {". 10", ".. 10", "MIXED.TXT 20", "PLAIN.TXT 20", "RO.TXT 21", "SUB 10"}},
      {"D\\*.*", 0x16,
       {". 10", ".. 10", "BOTH.TXT 06", "HID.TXT 02", "MIXED.TXT 20", "PLAIN.TXT 20", "RO.TXT 21", "SUB 10",
        "SYS.DAT 04"}},
      {"D\\*.*", 0x08, {}},  // the volume label alone: a host drive has none
      {"D\\*", 0x10, {". 10", ".. 10", "SUB 10"}},
      {"D\\S*.*", 0x10, {"SUB 10"}},
      {"D\\SUB\\*.*", 0x10, {". 10", ".. 10", "INNER.TXT 20"}},
      {"D\\SUB\\..\\SUB\\I*.*", 0x10, {"INNER.TXT 20"}},
      {"D\\HID.TXT", 0x00, {}},
      {"D\\HID.TXT", 0x02, {"HID.TXT 02"}},
      {"D\\SUB", 0x00, {}},
      {"D\\SUB", 0x10, {"SUB 10"}},
      {"d\\mixed.txt", 0x00, {"MIXED.TXT 20"}},
      // At a drive's root there is no "." or "..".
      {"\\*.*", 0x10, {"CALLS.DAT 20", "D 10", "DOSCALLS.QDR 20"}},
      {"C:*.*", 0x10, {"CALLS.DAT 20", "D 10", "DOSCALLS.QDR 20"}},
      {"D\\..\\*.*", 0x10, {"CALLS.DAT 20", "D 10", "DOSCALLS.QDR 20"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.attributes));
    std::vector<Call> calls = mark();
    listing(&calls, c.pattern, c.attributes);
    const std::vector<Reply> r = run(calls);
    ASSERT_EQ(r.size(), calls.size());
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(r[i].carry) << "43h 01h error " << r[i].ax;
    EXPECT_EQ(found(r, 3), c.names);
    const Reply& end = r[3 + c.names.size()];
    EXPECT_TRUE(end.carry);
    const bool exact = std::string(c.pattern).find_first_of("*?") == std::string::npos;
    EXPECT_EQ(end.ax, c.names.empty() && exact ? 2 : 0x12);
  }
}

// Names that DOS shows alike are one name: the search gives the one that an
// open of that name reaches, and standard error names the other.
TEST_F(DosSearch, NamesAlikeInDosAreFoundOnce) {
  s.write("c/E/a.txt", "lower");
  s.write("c/E/A.TXT", "upper");
  s.write("c/E/b.Txt", "mixed");
  s.write("c/E/b.txt", "lower");
  std::vector<Call> calls;
  listing(&calls, "E\\*.*", 0);
  calls.push_back(open("E\\B.TXT", 0));
  calls.push_back(read_handle(16));
  e2e::Result result;
  const std::vector<Reply> r = dos_calls::run(s, calls, options, "c", &result);
  EXPECT_EQ(found(r, 0), (Names{"A.TXT 20", "B.TXT 20"}));
  ASSERT_EQ(r.size(), calls.size());
  EXPECT_EQ(r.back().extra, " [mixed]") << "the first in byte order when none is spelled so";
  EXPECT_NE(result.err.find("E/a.txt"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("E/b.txt"), std::string::npos) << result.err;
}

TEST_F(DosSearch, AttributesAreKeptAndAgreeWithTheSearch) {
  std::vector<Call> calls = mark();
  for (const char* name : {"D\\HID.TXT", "D\\BOTH.TXT", "D\\RO.TXT", "D\\SUB", "D\\plain.txt"})
    calls.push_back(at(0x4300, name));
  calls.push_back(at(0x4301, "D\\SUB", 0x02));  // a hidden folder
  calls.push_back(at(0x4300, "D\\SUB"));
  calls.push_back(at(0x4301, "D\\RO.TXT", 0x03));  // read-only stays, hidden comes
  calls.push_back(at(0x4300, "D\\RO.TXT"));
  calls.push_back(at(0x4301, "D\\HID.TXT", 0x20));  // shown again
  listing(&calls, "D\\*.*", 0x10);
  const std::vector<Reply> r = run(calls);
  ASSERT_EQ(r.size(), calls.size());
  const uint16_t expected[] = {0x02, 0x06, 0x21, 0x10, 0x20};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(r[3 + i].cx, expected[i]) << calls[3 + i].text;
  EXPECT_FALSE(r[8].carry);
  EXPECT_EQ(r[9].cx, 0x12);
  EXPECT_FALSE(r[10].carry) << "error " << r[10].ax;
  EXPECT_EQ(r[11].cx, 0x03);
  EXPECT_EQ(found(r, 13), (Names{". 10", ".. 10", "HID.TXT 20", "MIXED.TXT 20", "PLAIN.TXT 20"}));
  struct stat st {};
  ::stat(s.path("c/D/RO.TXT").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0222, 0u) << "still without write permission";
}

// Where the host keeps no extended attribute (here a device node, which
// takes no user attributes), hidden is accepted and quietly let go.
TEST_F(DosSearch, AttributesTheHostCannotKeepAreLetGo) {
  const std::vector<Reply> r = run({at(0x4301, "Z:\\dev\\null", 0x22), at(0x4300, "Z:\\dev\\null")});
  ASSERT_EQ(r.size(), 2u);
  EXPECT_FALSE(r[0].carry) << "error " << r[0].ax;
  EXPECT_FALSE(r[1].carry) << "error " << r[1].ax;
  EXPECT_EQ(r[1].cx, 0x20);
}

// 41h refuses a read-only file; once the attribute is taken away it goes.
TEST_F(DosSearch, DeleteRefusesAReadOnlyFile) {
  const std::vector<Reply> r = run({at(0x4100, "D\\RO.TXT"), at(0x4301, "D\\Mixed.txt", 0x01),
                                    at(0x4100, "D\\MIXED.TXT"), at(0x4301, "D\\RO.TXT", 0x20),
                                    at(0x4100, "D\\RO.TXT"), at(0x4100, "D\\plain.txt")});
  ASSERT_EQ(r.size(), 6u);
  EXPECT_TRUE(r[0].carry);
  EXPECT_EQ(r[0].ax, 5);
  EXPECT_TRUE(r[2].carry);
  EXPECT_EQ(r[2].ax, 5);
  for (size_t i : {1, 3, 4, 5}) EXPECT_FALSE(r[i].carry) << i << ": error " << r[i].ax;
  EXPECT_TRUE(s.exists("c/D/Mixed.Txt"));
  EXPECT_FALSE(s.exists("c/D/RO.TXT"));
  EXPECT_FALSE(s.exists("c/D/plain.txt"));
}

}  // namespace
