// Extraction replaces a plain file of the object's name, but never writes
// through anything planted there: the run ends as when the file cannot be
// made, and the library and whatever the plant leads to stay as they were.
#include <gtest/gtest.h>

#include "tests/e2e/bankman/bankman_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/planted.h"

namespace bankman_e2e {
namespace {

class PlantedExtractionFile : public ::testing::TestWithParam<e2e::Plant> {};

TEST_P(PlantedExtractionFile, IsRefusedAndNothingBehindItIsTouched) {
  const std::string kGood = library({{"song.sbj", object("PIANO", "song body")}});
  for (const char* command : {"*song", "-*song"}) {
    Bankman b;
    b.write("music.lis", kGood);
    e2e::Planted planted(GetParam(), b.path("victim"), b.path("song.sbj"));
    e2e::Options options;
    options.timeout_seconds = 20;  // a FIFO must never hold the run
    b.expect_fatal(b.run({"music", command}, options), "Can't make file.\n", kGood);
    EXPECT_TRUE(planted.untouched()) << command;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlantedExtractionFile, ::testing::ValuesIn(e2e::kPlants),
                         test_support::NameFromWhat());

}  // namespace
}  // namespace bankman_e2e
