// drvstat end to end: the listing of the kernel's driver slots.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

const std::string kBanner =
    "DEDEDO/VZN registered driver status viewer version 1.00\n"
    "Copyright (C) the DEDEDO/VZN tool makers\n"
    "\n";
const std::string kHeader = "## Device Name_____ Seg_ Type___ Ver_ CH_\n";

// Places fake modules with kernel_place; the segment of each, as drvstat's
// "%4x" column shows it.
std::vector<std::string> place(const e2e::Scratch& s, const std::vector<std::string>& modules) {
  e2e::Result r = e2e::run_in(s.dir(), KERNEL_PLACE, modules);
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::vector<std::string> segments;
  int ax = 0;
  unsigned seg = 0;
  std::string line;
  while (std::getline(lines, line) && std::sscanf(line.c_str(), "%d %x", &ax, &seg) == 2) {
    char column[8];
    std::snprintf(column, sizeof column, "%4x", seg);
    segments.push_back(column);
  }
  EXPECT_EQ(segments.size(), modules.size());
  return segments;
}

std::string empty_slot(int slot) {
  char line[32];
  std::snprintf(line, sizeof line, "%2d not registered\n", slot);
  return line;
}

TEST(Drvstat, KernelNotResident) {
  e2e::Scratch s;
  e2e::Result r = s.run("drvstat", {});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, kBanner + e2e::sj("DEDEDO/VZN が常駐していません.\n"));
  ASSERT_EQ(s.run("dosrt", {"boot"}).status, 0);
  r = s.run("drvstat", {"ignored", "arguments"});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, kBanner + e2e::sj("DEDEDO/VZN が常駐していません.\n"));
}

TEST(Drvstat, EmptyKernelListsSixteenFreeSlots) {
  e2e::Scratch s;
  ASSERT_EQ(s.run("dosrt", {"kernel"}).status, 0);
  e2e::Result r = s.run("drvstat", {});
  std::string expected = kBanner + kHeader;
  for (int slot = 0; slot < 16; ++slot) expected += empty_slot(slot);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "");
}

TEST(Drvstat, ListsEachDriverByItsOwnLookups) {
  e2e::Scratch s;
  ASSERT_EQ(s.run("dosrt", {"kernel"}).status, 0);
  std::vector<std::string> seg = place(s, {
      "FMSOUND:0:1:10:6",
      "TIMER:1000:12:0:0",
      "ODD:3000:1:5:200",
      "ETC:2000:0:99:3",
      "DUP:0:2:0:4",
      "DUP:2000:3:1:5",
      "SIXTEEN_CHARS_XY:0:1:0:1",
  });
  ASSERT_EQ(seg.size(), 7u);
  std::string image_before = s.read("machine");
  e2e::Result r = s.run("drvstat", {});
  std::string expected = kBanner + kHeader +
      " 0 FMSOUND          " + seg[0] + " NORMAL  1.10   6\n" +
      " 1 TIMER            " + seg[1] + " TIMER   12.00   0\n" +
      " 2 ODD              " + seg[2] + " ??????? 1.05 200\n" +
      " 3 ETC              " + seg[3] + " ETC     0.99   3\n" +
      " 4 DUP              " + seg[4] + " NORMAL  2.00   4\n" +
      " 5 DUP              " + seg[5] + " NORMAL  2.00   4\n" +  // the lookup by name finds slot 4
      " 6 SIXTEEN_CHARS_XY " + seg[6] + " NORMAL  1.00   1\n";
  for (int slot = 7; slot < 16; ++slot) expected += empty_slot(slot);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(s.read("machine"), image_before) << "drvstat changes nothing";
}

}  // namespace
