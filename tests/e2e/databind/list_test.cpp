// Command l: the form line, the header and one row per entry, for both forms
// and for damaged files.
#include <cstdio>

#include "tests/e2e/databind/databind_fixture.h"

namespace dbt {
namespace {

const std::string kHeader = "\n NAME________ SIZE____ FP______ DATE_____ TIME____ LINKTYPE__\n";
const uint16_t kTime94 = dos_time(kMarch1994), kDate94 = dos_date(kMarch1994);
// 9 of month 13 in 1994, a month field the table does not cover.
const uint16_t kMonth13 = uint16_t((14 << 9) | (13 << 5) | 9);

std::string listing(const std::string& file, const std::string& form, const std::string& rows) {
  return "★DATABIND listing... " + file + "\n" + form + "\n" + kHeader + rows + "\n";
}

TEST_F(DatabindTest, ListsEveryEntryOfALibrary) {
  scratch.write("music.dat", library({entry(0x20, kTime94, kDate94, "a.txt", "hello"),
                                      entry(0x21, 0, 0, "ABCDEFGH.TXT", std::string(70000, 'x')),
                                      entry(0x20, 0x1234, kMonth13, "m13", "")}));
  e2e::Result r = run({"l", "music.dat"});
  EXPECT_EQ(r.out, printed(listing("music.dat", "DATABINDフォーマット level.2",
                                   " a.txt               5       28 05-Mar-94 13:07:42 DATABIND\n"
                                   " ABCDEFGH.TXT    70000       57 00-   -80 00:00:00 DATABIND\n"
                                   " m13                 0    70081 09-   -94 02:17:40 DATABIND\n")));
  EXPECT_EQ(r.status, 0);
}

// Every row of a long bundle, with the offsets running on from one batch
// of rows to the next.
TEST_F(DatabindTest, ListsEveryEntryOfALongLibrary) {
  std::vector<std::string> entries;
  std::string rows;
  char row[80];
  for (int i = 0; i < 9000; ++i) {
    // Built by append: GCC 12 warns (-Wrestrict) wrongly on a literal + a temporary string.
    const std::string name = std::string("e").append(std::to_string(i));
    entries.push_back(entry(0x20, kTime94, kDate94, name, "ab"));
    std::snprintf(row, sizeof row, " %-12s %8d %8d 05-Mar-94 13:07:42 DATABIND\n", name.c_str(), 2,
                  4 + 26 * (i + 1) - 2);
    rows += row;
  }
  scratch.write("long.dat", library(entries));
  e2e::Result r = run({"l", "long.dat"});
  EXPECT_EQ(r.out, printed(listing("long.dat", "DATABINDフォーマット level.2", rows)));
  EXPECT_EQ(r.status, 0);
}

TEST_F(DatabindTest, ListsABoundExecutableWithOffsetsInTheWholeFile) {
  const std::string exe = "MZ" + std::string(98, '\0');
  scratch.write("prog.exe", bound(exe, library({entry(0x20, kTime94, kDate94, "a.txt", "hello"),
                                                entry(0x20, kTime94, kDate94, "b.txt", "")})));
  e2e::Result r = run({"L", "prog.exe"});
  EXPECT_EQ(r.out, printed(listing("prog.exe", "EXEBINDフォーマット level.1",
                                   " a.txt               5      128 05-Mar-94 13:07:42 EXEBIND\n"
                                   " b.txt               0      157 05-Mar-94 13:07:42 EXEBIND\n")));
}

TEST_F(DatabindTest, BindingTwiceShowsOnlyTheSecondBundle) {
  scratch.write("prog.exe", "MZ");
  scratch.write("one.dat", library({entry(0x20, kTime94, kDate94, "one", "1")}));
  scratch.write("two.dat", library({entry(0x20, kTime94, kDate94, "two", "22")}));
  ASSERT_EQ(run({"e", "prog.exe", "one.dat"}).status, 0);
  ASSERT_EQ(run({"e", "prog.exe", "two.dat"}).status, 0);
  size_t first = 2 + scratch.read("one.dat").size() + 5;
  EXPECT_EQ(scratch.read("prog.exe"), bound(bound("MZ", scratch.read("one.dat")), scratch.read("two.dat")));
  e2e::Result r = run({"l", "prog.exe"});
  char row[80];
  std::snprintf(row, sizeof row, " two                 2 %8zu 05-Mar-94 13:07:42 EXEBIND\n", first + 4 + 24);
  EXPECT_EQ(r.out, printed(listing("prog.exe", "EXEBINDフォーマット level.1", row)));
}

// Files that are of neither form, or whose entries end early.
struct FormCase {
  const char* name;
  std::string bytes;
  std::string output;  // after the listing line; UTF-8
  int status;
};

class ListForms : public DatabindTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(ListForms, PrintsAndEnds) {
  const FormCase& c = GetParam();
  scratch.write("f.bin", c.bytes);
  e2e::Result r = run({"l", "f.bin"});
  EXPECT_EQ(r.out, printed("★DATABIND listing... f.bin\n" + c.output));
  EXPECT_EQ(r.status, c.status);
}

const std::string kOne = entry(0x20, kTime94, kDate94, "one", "1");
const std::string kOneRow = " one                 1 %8d 05-Mar-94 13:07:42 %s\n";

std::string row_at(int offset, const char* link) {
  char row[80];
  std::snprintf(row, sizeof row, kOneRow.c_str(), offset, link);
  return row;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListForms,
    ::testing::Values(
        FormCase{"EmptyFile", "", "フォーマットが違います。\n\n", 0},
        FormCase{"MagicCutShort", "Db2", "フォーマットが違います。\n\n", 0},
        FormCase{"ZMIsNoExecutable", "ZM" + library({kOne}) + "*" + le32(2), "フォーマットが違います。\n\n", 0},
        FormCase{"ExecutableWithoutTrailer", "MZ" + library({kOne}) + "-" + le32(2),
                 "EXEBIND のフォーマットが違います。\n\n", 0},
        FormCase{"ExecutableShorterThanATrailer", "MZ*", "EXEBIND のフォーマットが違います。\n\n", 0},
        FormCase{"OffsetPastTheEnd", "MZ" + library({kOne}) + "*" + le32(1000), "EXEBIND のフォーマットが違います。\n\n",
                 0},
        FormCase{"NegativeOffset", "MZ" + library({kOne}) + "*" + le32(0xFFFFFFF0u),
                 "EXEBIND のフォーマットが違います。\n\n", 0},
        // The four bytes at E are skipped unexamined.
        FormCase{"OffsetPastAnyFourBytes", "MZ" + std::string("XXXX") + kOne + '\0' + "*" + le32(2),
                 "EXEBINDフォーマット level.1\n" + kHeader + row_at(30, "EXEBIND") + "\n", 0},
        FormCase{"EntriesEndAtTheEndOfTheFile", "Db2\x1A" + kOne,
                 "DATABINDフォーマット level.2\n" + kHeader + row_at(28, "DATABIND") + "\n", 0},
        FormCase{"EntriesEndAtAnotherMarker", "Db2\x1A" + kOne + "\x02" + kOne,
                 "DATABINDフォーマット level.2\n" + kHeader + row_at(28, "DATABIND") + "\n", 0},
        // Damaged entries end the listing with status 255 (and a note on standard error).
        FormCase{"SizePastTheEnd", "Db2\x1A" + kOne + entry_header(0x20, 0, 0, 5000, "big") + "abc",
                 "DATABINDフォーマット level.2\n" + kHeader + row_at(28, "DATABIND") + "\n", 255},
        FormCase{"NegativeSize", "Db2\x1A" + kOne + entry_header(0x20, 0, 0, -1, "neg") + '\0',
                 "DATABINDフォーマット level.2\n" + kHeader + row_at(28, "DATABIND") + "\n", 255},
        FormCase{"HeaderCutShort", "Db2\x1A" + kOne + entry_header(0x20, 0, 0, 0, "cut").substr(0, 10),
                 "DATABINDフォーマット level.2\n" + kHeader + row_at(28, "DATABIND") + "\n", 255}),
    CaseName());

TEST_F(DatabindTest, DamagedEntryIsNamedOnStandardError) {
  scratch.write("f.bin", "Db2\x1A" + entry_header(0x20, 0, 0, 5000, "big.dat") + "abc");
  e2e::Result r = run({"l", "f.bin"});
  EXPECT_NE(r.err.find("big.dat"), std::string::npos) << r.err;
  EXPECT_EQ(r.status, 255);
}

}  // namespace
}  // namespace dbt
