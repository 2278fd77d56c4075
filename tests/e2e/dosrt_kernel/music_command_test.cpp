// dosrt music: loading a music data file into a private copy of the machine.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>

#include "tests/support/e2e.h"
#include "tests/unit/kernel/music_file.h"

namespace {

using kernel_test::MusicFile;
using kernel_test::MusicTrack;

std::string crc_hex(const std::string& data) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08lx", crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
  return hex;
}

class MusicCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(s_.run("dosrt", {"kernel"}).status, 0);
    e2e::Result r = e2e::run_in(s_.dir(), KERNEL_PLACE, {"OPN:0:1:0:6", "PSG:0:1:0:3"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  e2e::Scratch s_;
};

TEST_F(MusicCommand, ShowsEachTrackBlock) {
  std::string packed(2000, 'r');
  for (size_t i = 0; i < packed.size(); i += 5) packed[i] = char(i * 7);
  MusicFile m;
  m.sections[0].value = 0xA01F;
  MusicTrack stored = kernel_test::music_track({{"OPN", 0x11}}, "hello");
  MusicTrack fz = kernel_test::music_track({{"NONE", 0x01}, {"PSG", 0x22}}, packed, true);
  MusicTrack orphan = kernel_test::music_track({{"NONE"}}, "nobody plays this");
  m.sections[0].tracks = {stored, fz, orphan};
  s_.write("song.dat", kernel_test::build_music(m));
  std::string image = s_.read("machine");
  std::string chain = s_.run("dosrt", {"mem"}).out;

  e2e::Result r = s_.run("dosrt", {"music", "song.dat"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "music: tracks=3 section=a01f result=0002\n"
                   "track 0: OPN attr=11 size=5 crc32=" + crc_hex("hello") + "\n"
                   "track 1: PSG attr=22 size=2000 crc32=" + crc_hex(packed) + "\n"
                   "track 2: no driver\n");
  EXPECT_EQ(s_.read("machine"), image) << "nothing is committed";
  EXPECT_EQ(s_.run("dosrt", {"mem"}).out, chain);
}

TEST_F(MusicCommand, FailedLoads) {
  MusicFile bad_version;
  bad_version.version = 3;
  s_.write("bad.dat", kernel_test::build_music(bad_version));
  s_.write("short.dat", "Zelvt\x02");
  for (const char* file : {"bad.dat", "short.dat", "missing.dat"}) {
    e2e::Result r = s_.run("dosrt", {"music", file});
    EXPECT_EQ(r.status, 1) << file;
    EXPECT_EQ(r.out, "music: load failed\n") << file;
  }
}

TEST(MusicCommandWithoutKernel, FailsAndSaysWhy) {
  e2e::Scratch s;
  s.write("song.dat", kernel_test::build_music(MusicFile{}));
  e2e::Result r = s.run("dosrt", {"music", "song.dat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "music: load failed\n");
  EXPECT_NE(r.err.find("not resident"), std::string::npos) << r.err;
  EXPECT_EQ(s.run("dosrt", {"music"}).status, 2);
}

}  // namespace
