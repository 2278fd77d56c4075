// The directory search: DOS wildcards on 8.3 names, order, hidden and
// skipped names, attributes, packed dates and times.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "dosrt/dos/file_names.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/search.h"
#include "tests/unit/dosrt/host_fixture.h"

namespace {

using namespace dosrt;
using host_test::Capture;
using host_test::HostTest;
namespace fs = std::filesystem;

class SearchTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    for (const char* name : {"ALPHA.TXT", "beta.txt", "GAMMA", "delta.c", "RO.TXT", "ab.txt", "abc.txt", ".hidden.txt",
                             "toolongname.txt", "two.dots.txt", "bad+name.txt", "ext.toolong", "sub/inner.txt"})
      write(name, name);
    fs::create_directory(path("folder.txt"));
    ::chmod(path("RO.TXT").c_str(), 0444);
  }

  // Every name a search reports, in order; the error that ended it in *end.
  std::vector<std::string> search(const std::string& pattern, dos::Error* end = nullptr) {
    std::vector<std::string> found;
    dos::FindData data{};
    dos::Error err = dos::find_first(pattern.c_str(), 0, &data);
    while (err == dos::kOk) {
      found.push_back(data.name);
      err = dos::find_next(&data);
    }
    if (end) *end = err;
    return found;
  }
};

using Names = std::vector<std::string>;

TEST_F(SearchTest, WildcardsOnEightThreeNames) {
  struct Case {
    const char* pattern;
    Names names;
  } cases[] = {
      {"*.*", {"AB.TXT", "ABC.TXT", "ALPHA.TXT", "BETA.TXT", "DELTA.C", "GAMMA", "RO.TXT"}},
      {"*", {"GAMMA"}},
      {"*.", {"GAMMA"}},
      {"*.txt", {"AB.TXT", "ABC.TXT", "ALPHA.TXT", "BETA.TXT", "RO.TXT"}},
      {"A*.TXT", {"AB.TXT", "ABC.TXT", "ALPHA.TXT"}},
      // "?" matches one character or the end of its part.
      {"ab?.txt", {"AB.TXT", "ABC.TXT"}},
      {"?????.*", {"AB.TXT", "ABC.TXT", "ALPHA.TXT", "BETA.TXT", "DELTA.C", "GAMMA", "RO.TXT"}},
      {"????.*", {"AB.TXT", "ABC.TXT", "BETA.TXT", "RO.TXT"}},
      {"*.?", {"DELTA.C", "GAMMA"}},
      {"gamma", {"GAMMA"}},
      {"Delta.C", {"DELTA.C"}},
      // The part after "*" does not count.
      {"a*c.txt", {"AB.TXT", "ABC.TXT", "ALPHA.TXT"}},
      {"sub\\*.*", {"INNER.TXT"}},
      {"./sub/I*", {}},
      {"sub/I*.*", {"INNER.TXT"}},
  };
  for (const Case& c : cases) {
    dos::Error end;
    EXPECT_EQ(search(c.pattern, &end), c.names) << c.pattern;
    EXPECT_EQ(end, dos::kNoMoreFiles) << c.pattern;
  }
}

TEST_F(SearchTest, NamesDosCannotHoldAreNotedOncePerSearch) {
  std::string noted;
  {
    Capture err(2);
    search("*.*");
    noted = err.text();
  }
  for (const char* name : {"toolongname.txt", "two.dots.txt", "bad+name.txt", "ext.toolong"}) {
    size_t at = noted.find(name);
    EXPECT_NE(at, std::string::npos) << name;
    EXPECT_EQ(noted.find(name, at + 1), std::string::npos) << name;
  }
  EXPECT_EQ(noted.find("hidden"), std::string::npos);
  EXPECT_EQ(noted.find("folder.txt"), std::string::npos);
  EXPECT_EQ(noted.find("ALPHA"), std::string::npos);
}

TEST_F(SearchTest, FailuresAndDrives) {
  dos::FindData data{};
  EXPECT_EQ(dos::find_first("none\\*.*", 0, &data), dos::kPathNotFound);
  EXPECT_EQ(dos::find_first("ALPHA.TXT\\*.*", 0, &data), dos::kPathNotFound);
  EXPECT_EQ(dos::find_first("*.zip", 0, &data), dos::kNoMoreFiles);
  env_.unset("DOSRT_DRIVE_Y");
  EXPECT_EQ(dos::find_first("Y:*.*", 0, &data), dos::kInvalidDrive);
  env_.set("DOSRT_DRIVE_Y", path("sub").string());
  EXPECT_EQ(search("y:*.*"), Names{"INNER.TXT"});
  EXPECT_EQ(search("Y:\\INNER.TXT"), Names{"INNER.TXT"});
}

TEST_F(SearchTest, AttributesSizesAndPackedTimes) {
  env_.set("TZ", "JST-9");
  tzset();
  write("when.dat", std::string(1234, 'w'));
  // 2001-02-03 04:05:07 in Japan is 2001-02-02 19:05:07 UTC.
  struct Stamp {
    time_t utc;
    uint16_t date, time;
  } stamps[] = {
      {981140707, uint16_t((21 << 9) | (2 << 5) | 3), uint16_t((4 << 11) | (5 << 5) | 3)},
      {0, uint16_t((0 << 9) | (1 << 5) | 1), 0},                                              // before 1980
      {4354819200LL, uint16_t((127 << 9) | (12 << 5) | 31), uint16_t((23 << 11) | (59 << 5) | 29)},  // 2108
  };
  for (const Stamp& s : stamps) {
    struct timespec times[2] = {{s.utc, 0}, {s.utc, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path("when.dat").c_str(), times, 0), 0);
    dos::FindData data{};
    ASSERT_EQ(dos::find_first("WHEN.DAT", 0, &data), dos::kOk);
    EXPECT_EQ(data.date, s.date) << s.utc;
    EXPECT_EQ(data.time, s.time) << s.utc;
    EXPECT_EQ(data.size, 1234);
    EXPECT_EQ(data.attribute, dos::kArchive);
  }
  dos::FindData data{};
  ASSERT_EQ(dos::find_first("ro.txt", 0, &data), dos::kOk);
  EXPECT_EQ(data.attribute, dos::kArchive | dos::kReadOnly);
  EXPECT_STREQ(data.name, "RO.TXT");
}

TEST_F(SearchTest, Utf8NamesComeAsCp932) {
  use_codepage("utf-8");
  write("表.TXT", "");
  write("😀.txt", "");
  std::string noted;
  Names found;
  {
    Capture err(2);
    found = search("*.TXT");
    noted = err.text();
  }
  EXPECT_EQ(found, (Names{"AB.TXT", "ABC.TXT", "ALPHA.TXT", "BETA.TXT", "RO.TXT", "\x95\x5c.TXT"}));
  EXPECT_NE(noted.find("😀.txt"), std::string::npos);
}

// ASCII letters come in upper case; the second byte of a double-byte
// character (83h 61h, a katakana) stays as it is.
TEST_F(SearchTest, NamesComeInDosUpperCase) {
  use_codepage("932");
  write("\x83\x61z.txt", "");
  EXPECT_EQ(search("\x83\x61*.*"), Names{"\x83\x61Z.TXT"});
}

TEST(DosNameTest, WhatDosCanHold) {
  struct Case {
    std::string name;
    bool holds;
  } cases[] = {
      {"A", true}, {"ABCDEFGH.XYZ", true}, {"abcdefgh.xyz", true}, {"ABCDEFGHI", false}, {"A.XYZW", false},
      {"A.", false}, {".A", false}, {"A.B.C", false}, {"A B", false}, {"A*B", false}, {"A[B", false},
      {"\x95\x5c.TXT", true}, {"ABCDEFG\x95\x5c", false}, {"\x95", false}, {"\xb1\xb2", true}, {"A\x01", false},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::is_dos_name(c.name), c.holds) << c.name;
}

}  // namespace
