// Entries kept unchanged go to the temporary file in runs: the runs end at
// every entry that is extracted, deleted or given up, and at an entry whose
// marker is not the writers' own, with the same library and messages as a
// copy entry by entry.
#include <gtest/gtest.h>

#include "tests/e2e/bankman/bankman_fixture.h"

namespace bankman_e2e {
namespace {

const std::vector<Entry> kEntries = {
    {"a.sbj", object("A", "first")},  {"b.sbj", object("B", "second")}, {"c.sbj", object("C", "third")},
    {"d.sbj", object("D", "fourth")}, {"e.sbj", object("E", "fifth")},  {"f.sbj", object("F", "sixth")},
};

// The library of kEntries with the marker of entry index set to marker.
std::string with_marker(size_t index, char marker) {
  std::string bytes = library(kEntries);
  size_t at = header_text().size() + 22;
  for (size_t i = 0; i < index; ++i) at += entry_bytes(kEntries[i]).size();
  bytes[at] = marker;
  return bytes;
}

TEST(KeptEntries, RunsEndWhereAnEntryIsTreatedOtherwise) {
  Bankman b;
  b.write("music.lis", with_marker(1, '\x02'));
  b.write("g.sbj", object("G", "added"));
  e2e::Result r = b.run({"music", "-d", "*e", "+g"});
  EXPECT_EQ(r.out, Bankman::start() + "e.sbj: Extracting(" + std::to_string(kEntries[4].object.size()) +
                       "bytes)...done\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(b.holds("music.lis", {kEntries[0], kEntries[1], kEntries[2], kEntries[4], kEntries[5],
                                    {"g.sbj", object("G", "added")}}));
  EXPECT_EQ(b.read("e.sbj"), kEntries[4].object);
}

// A full disk inside a run shows before anything later entries print.
TEST(KeptEntries, FullDiskInARunShowsBeforeTheNextExtraction) {
  Bankman b;
  std::string old = library(kEntries);
  b.write("music.lis", old);
  size_t room = header_text().size() + 22 + entry_bytes(kEntries[0]).size() + 5;
  e2e::Result r = b.run({"music", "*c"}, with_env({{"DOSRT_FAULT", "write-after:" + std::to_string(room)}}));
  b.expect_fatal(r, "Can't write temporary file '" + b.path("tmp").string() + "\\$bnktmp$.$$$'\n", old);
  EXPECT_FALSE(b.exists("c.sbj"));
}

}  // namespace
}  // namespace bankman_e2e
