// Listing a library: a run without commands.
#include <gtest/gtest.h>

#include "tests/e2e/bankman/bankman_fixture.h"

namespace bankman_e2e {
namespace {

TEST(BankmanListing, RowsInLibraryOrder) {
  Bankman b;
  std::vector<Entry> entries = {{"song.sbj", object("PIANO", std::string(1000, 'x'))},
                                {"drum.sbj", object("SIXTEENCHARSIDXY")},
                                {"SONG.SBJ", object("", "")}};
  b.write("music.lis", library(entries));
  e2e::Result r = b.run({"music"});
  EXPECT_EQ(r.out, Bankman::start() + listing(entries));
  EXPECT_EQ(r.out.substr(r.out.find("   2")), "   2 drum.sbj     SIXTEENCHARSIDXY          47\n   3 SONG.SBJ                               28\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(b.read("music.lis"), library(entries));
}

// A long library lists every row, numbered on, whether its damage comes
// first in a later batch of rows or not at all.
TEST(BankmanListing, LongLibrariesListEveryRow) {
  Bankman b;
  std::vector<Entry> entries;
  // Names built by append: GCC 12 warns (-Wrestrict) wrongly on a literal + a temporary string.
  for (int i = 0; i < 9000; ++i)
    entries.push_back({std::string("o").append(std::to_string(i)).append(".sbj"), object("ID", "")});
  b.write("music.lis", library(entries));
  e2e::Result r = b.run({"music"});
  EXPECT_EQ(r.out, Bankman::start() + listing(entries));
  EXPECT_EQ(r.status, 0);
  std::string cut = library(entries);
  cut.resize(cut.size() - 10);  // into the last entry
  b.write("music.lis", cut);
  r = b.run({"music"});
  std::vector<Entry> kept(entries.begin(), entries.end() - 1);
  EXPECT_EQ(r.out, Bankman::start() + listing(kept) + "Damaged sound library file 'music.lis'\n");
}

TEST(BankmanListing, EmptyLibraryPrintsTheHeaderOnly) {
  Bankman b;
  b.write("music.lis", library({}));
  e2e::Result r = b.run({"music"});
  EXPECT_EQ(r.out, Bankman::start() + " No_ Filename____ Driver-ID_______ Size(bytes)\n");
  EXPECT_EQ(r.status, 0);
}

// Readers take any non-zero entry marker, test only the major version, and
// never look at the header text or the bytes after a name's NUL.
TEST(BankmanListing, ReadersAcceptWhatWritersNeverWrite) {
  Bankman b;
  std::string lib = library({{"a.sbj", object("ID")}, {"b.sbj", object("ID2", "xyz")}});
  lib[6] = 5;                            // version 1.05
  lib[7] = 'a';                          // revision a
  lib.insert(9, "other header text");    // a longer header text
  size_t first = header_text().size() + 17 + 22;  // the first entry marker
  lib[first] = 0x7F;
  lib[first + 1 + 6] = 'G';              // a byte after the name's NUL
  b.write("music.lis", lib);
  e2e::Result r = b.run({"music"});
  EXPECT_EQ(r.out, Bankman::start() + listing({{"a.sbj", object("ID")}, {"b.sbj", object("ID2", "xyz")}}));
  EXPECT_EQ(r.status, 0);
}

TEST(BankmanListing, LargeSizesAreListedWhole) {
  Bankman b;
  // An entry header claiming 2147483647 bytes needs a file that long; the
  // listing seeks over the object, so a sparse file serves.
  std::string head = library({}).substr(0, library({}).size() - 1);
  std::string name = "big.sbj", id = "BIGID";
  name.resize(13, '\0');
  id.resize(16, '\0');
  std::string entry(1, '\x01');
  entry += name;
  entry += std::string("\xff\xff\xff\x7f", 4);
  entry += id;
  b.write("music.lis", head + entry);
  std::filesystem::resize_file(b.path("music.lis"), head.size() + entry.size() + 2147483647ull + 1);
  e2e::Result r = b.run({"music"});
  EXPECT_EQ(r.out, Bankman::start() + " No_ Filename____ Driver-ID_______ Size(bytes)\n   1 big.sbj      BIGID             2147483647\n");
  EXPECT_EQ(r.status, 0);
}

}  // namespace
}  // namespace bankman_e2e
