// Output files that cannot be created or written (through fault injection).
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/tuneconv/tuneconv_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/planted.h"

namespace tuneconv_e2e {
namespace {

e2e::Options fault(const std::string& setting) {
  e2e::Options options;
  options.env["DOSRT_FAULT"] = setting;
  return options;
}

TEST(TuneconvFailure, FirstOutputCannotBeCreated) {
  Tuneconv t;
  t.write("song.bgm", "cde\n");
  e2e::Result r = t.convert({"song"}, fault("create:1"));
  EXPECT_EQ(r.out, t.banner_without_config() + "Can't creat file 'song01.mmd'\n");
  EXPECT_EQ(r.status, 255);
  EXPECT_FALSE(t.exists("song01.mmd"));
}

TEST(TuneconvFailure, LaterOutputCannotBeCreated) {
  Tuneconv t;
  t.write("song.bgm", "cde\n*\nefg\n*\n");
  e2e::Result r = t.convert({"song"}, fault("create:2"));
  EXPECT_EQ(r.out, t.banner_without_config() +
                       "song.bgm:\nConverting song01.mmd...\rConverted  song01.mmd!  \nCan't creat file 'song02.mmd'\n");
  EXPECT_EQ(r.status, 255);
  // The songs before it stay, complete.
  EXPECT_EQ(t.read("song01.mmd"), dos_text(header(true) + "\tRAREde_Ch1\tcde;\n\n}\n\n"));
  EXPECT_FALSE(t.exists("song02.mmd"));
  EXPECT_FALSE(t.exists("song03.mmd"));
}

// An output file replaces a plain file of its name, but is never written
// through anything planted there: that output cannot be created.
class PlantedOutput : public ::testing::TestWithParam<e2e::Plant> {};

TEST_P(PlantedOutput, CannotBeCreatedAndNothingBehindItIsTouched) {
  e2e::Options options;
  options.timeout_seconds = 20;  // a FIFO must never hold the run
  const std::string song1 = dos_text(header(true) + "\tRAREde_Ch1\tcde;\n\n}\n\n");
  {
    Tuneconv t;
    t.write("song.bgm", "cde\n");
    e2e::Planted planted(GetParam(), t.path("victim"), t.path("song01.mmd"));
    e2e::Result r = t.convert({"song"}, options);
    EXPECT_EQ(r.out, t.banner_without_config() + "Can't creat file 'song01.mmd'\n");
    EXPECT_EQ(r.status, 255);
    EXPECT_TRUE(planted.untouched());
  }
  {
    Tuneconv t;
    t.write("song.bgm", "cde\n*\nefg\n");
    e2e::Planted planted(GetParam(), t.path("victim"), t.path("song02.mmd"));
    e2e::Result r = t.convert({"song"}, options);
    EXPECT_EQ(r.out, t.banner_without_config() +
                         "song.bgm:\nConverting song01.mmd...\rConverted  song01.mmd!  \nCan't creat file 'song02.mmd'\n");
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(t.read("song01.mmd"), song1);
    EXPECT_TRUE(planted.untouched());
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlantedOutput, ::testing::ValuesIn(e2e::kPlants), test_support::NameFromWhat());

TEST(TuneconvFailure, PlainOutputFileOfTheNameIsReplaced) {
  Tuneconv t;
  t.write("song.bgm", "cde\n");
  t.write("song01.mmd", std::string(5000, 'x'));
  e2e::Result r = t.convert({"song"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(t.read("song01.mmd"), dos_text(header(true) + "\tRAREde_Ch1\tcde;\n\n}\n\n"));
}

// A full disk is a failure, never a converted song.
TEST(TuneconvFailure, FullDiskIsReportedWithTheFileName) {
  struct Case { const char* fault; const char* input; std::string out; };
  const Case cases[] = {
      {"write:1", "cde\n", "Converting song01.mmd...\rCan't write file 'song01.mmd'\n"},
      {"write:2", "cde\n*\nefg\n",
       "Converting song01.mmd...\rConverted  song01.mmd!  \nConverting song02.mmd...\r"
       "Can't write file 'song02.mmd'\n"},
      {"write-after:100", "cde\n", "Converting song01.mmd...\rCan't write file 'song01.mmd'\n"},
  };
  for (const Case& c : cases) {
    Tuneconv t;
    t.write("song.bgm", c.input);
    e2e::Result r = t.convert({"song"}, fault(c.fault));
    EXPECT_EQ(r.out, t.banner_without_config() + "song.bgm:\n" + c.out) << c.fault;
    EXPECT_EQ(r.status, 255) << c.fault;
  }
}

TEST(TuneconvFailure, FullDiskInTheMiddleOfALongSong) {
  Tuneconv t;
  std::string input;
  for (int i = 0; i < 20000; ++i) input += "cde,efg,gab\n";
  t.write("song.bgm", input);
  e2e::Result r = t.convert({"song"}, fault("write-after:200000"));
  EXPECT_EQ(r.out,
            t.banner_without_config() + "song.bgm:\nConverting song01.mmd...\rCan't write file 'song01.mmd'\n");
  EXPECT_EQ(r.status, 255);
  EXPECT_LE(std::filesystem::file_size(t.path("song01.mmd")), 200000u);
}

}  // namespace
}  // namespace tuneconv_e2e
