// Loading music data files into track blocks for the kernel.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dosrt/machine/mcb.h"
#include "dosrt/standin/kernel_block.h"
#include "kernel/qorvzn10.h"
#include "tests/unit/kernel/kernel_machine.h"
#include "tests/unit/kernel/music_file.h"

namespace kernel_test {
namespace {

using namespace qorvzn10;

class LoadMusic : public KernelMachine {
 protected:
  void SetUp() override {
    KernelMachine::SetUp();
    kernel_ = install_kernel();
    ASSERT_EQ(kernel_detect(), 0);
    register_module({"OPN"});   // driver 0
    register_module({"PSG"});   // driver 1
    register_module({"SSG"});   // driver 2
  }
  int load(const MusicFile& m) { return load_bytes(build_music(m)); }
  int load_bytes(const std::string& bytes) { return kernel_load_music(write_file("song.dat", bytes).c_str()); }
  dosrt::base::FarPtr kernel_music() const {
    return dosrt::base::memory().read_far(kernel_, dosrt::standin::kMusicTable);
  }
  dosrt::base::FarPtr table_pointer(int k) const {
    FarPtr t = kernel_music_table();
    return dosrt::base::memory().read_far(t.seg, uint16_t(t.off + 3 + 4 * k));
  }
  std::string track_data(int k, size_t n) const { return guest_bytes(kernel_tracks[k].block + 17, n); }
  // Hands a music to the kernel, so that a later load's service 11h shows.
  void give_kernel_some_music() {
    MusicFile m;
    m.sections[0].tracks = {music_track({{"OPN"}}, "x")};
    ASSERT_EQ(load(m), 1);
    ASSERT_FALSE(kernel_music().is_null());
  }
  uint16_t kernel_ = 0;
};

TEST_F(LoadMusic, BuildsTrackBlocksAndHandsOverTheTable) {
  MusicFile m;
  m.sections[0].value = 0xBEEF;
  std::string packed_data(3000, 'a');
  for (size_t i = 0; i < packed_data.size(); i += 7) packed_data[i] = char(i);
  m.sections[0].tracks = {
      music_track({{"OPN", 0x11}}, "stored bytes"),
      music_track({{"NONE", 0x21}, {"PSG", 0x22}, {"SSG", 0x23}}, packed_data, true),
      music_track({{"NONE"}, {"NOBODY"}}, "no driver for this"),
      music_track({{""}, {"OPN"}}, "an empty first ID ends the candidates"),
  };
  ASSERT_EQ(load(m), 2);  // the stand-in counts the non-null pointers
  FarPtr table = kernel_music_table();
  EXPECT_EQ(kernel_music(), table);
  EXPECT_EQ(dosrt::base::memory().read8(table.seg, table.off), 4);
  EXPECT_EQ(dosrt::base::memory().read16(table.seg, uint16_t(table.off + 1)), 0xBEEF);

  struct Expect { bool block; std::string id; uint8_t attribute; std::string data; };
  const Expect expected[] = {
      {true, "OPN", 0x11, "stored bytes"},
      {true, "PSG", 0x22, packed_data},
      {false, "", 0, ""},
      {false, "", 0, ""},
  };
  for (int k = 0; k < 4; ++k) {
    const Expect& e = expected[k];
    EXPECT_EQ(kernel_tracks[k].state, 0) << k;
    EXPECT_EQ(kernel_tracks[k].block_flag, e.block ? 0 : -1) << k;
    EXPECT_EQ(table_pointer(k), e.block ? kernel_tracks[k].block : dosrt::base::kNullPtr) << k;
    if (!e.block) continue;
    FarPtr block = kernel_tracks[k].block;
    std::string padded = e.id + std::string(15 - e.id.size(), ' ') + '\0';
    EXPECT_EQ(guest_bytes(block, 16), padded) << k;
    EXPECT_EQ(dosrt::base::memory().read8(block.seg, 16), e.attribute) << k;
    EXPECT_EQ(track_data(k, e.data.size()), e.data) << k;
    EXPECT_EQ(dosrt::machine::Mcb{uint16_t(block.seg - 1)}.size(), (e.data.size() + 32) / 16 + 1) << k;
    EXPECT_EQ(
        uint32_t(block.seg) + dosrt::machine::Mcb{uint16_t(block.seg - 1)}.size() <= dosrt::machine::memory_top_seg(),
        true);
  }
  for (int k = 4; k < kTrackSlots; ++k) {
    EXPECT_EQ(kernel_tracks[k].state, -1) << k;
    EXPECT_TRUE(table_pointer(k).is_null()) << k;
  }
}

TEST_F(LoadMusic, NextLoadFreesThePreviousBlocks) {
  MusicFile m;
  m.sections[0].tracks = {music_track({{"OPN"}}, std::string(500, 'q')), music_track({{"PSG"}}, "p")};
  ASSERT_EQ(load(m), 2);
  std::vector<uint16_t> old = {kernel_tracks[0].block.seg, kernel_tracks[1].block.seg};
  MusicFile next;
  ASSERT_EQ(load(next), 0);
  for (uint16_t seg : old) {
    dosrt::machine::Mcb mcb{0};
    EXPECT_TRUE(!dosrt::machine::find_block(seg, &mcb) || mcb.is_free()) << seg;
  }
  EXPECT_EQ(kernel_tracks[0].state, -1);
  EXPECT_EQ(kernel_tracks[0].block_flag, -1);
}

TEST_F(LoadMusic, SectionOfTheFirstRecordWhoseDriverIsNumberZero) {
  struct Case { const char* name; std::vector<MusicRecord> records; uint16_t value; };
  const Case cases[] = {
      {"no records", {}, 0x1000},
      {"drivers 1 and 2 only: the section after the table", {{"PSG", 1}, {"SSG", 2}}, 0x1000},
      {"unknown driver", {{"NONE", 1}}, 0x1000},
      {"driver 0 chosen", {{"PSG", 1}, {"OPN", 2}, {"OPN", 1}}, 0x3000},
  };
  for (const Case& c : cases) {
    MusicFile m;
    m.records = c.records;
    m.sections = {MusicSection{0x1000, {}}, MusicSection{0x2000, {}}, MusicSection{0x3000, {}}};
    ASSERT_EQ(load(m), 0) << c.name;
    FarPtr table = kernel_music_table();
    EXPECT_EQ(dosrt::base::memory().read16(table.seg, uint16_t(table.off + 1)), c.value) << c.name;
  }
}

TEST_F(LoadMusic, HeaderValuesAreKeptEvenWhenTheVersionIsWrong) {
  give_kernel_some_music();
  MusicFile m;
  m.version = 1;
  m.value1 = 0xFE;
  m.value2 = 0x05;
  EXPECT_EQ(load(m), -1);
  EXPECT_TRUE(kernel_music().is_null()) << "service 11h was called";
  EXPECT_EQ(kernel_music_header.format_version, 1);
  EXPECT_EQ(kernel_music_header.value1, -2);
  EXPECT_EQ(kernel_music_header.value2, 5);
}

TEST_F(LoadMusic, HeaderTextsAndValues) {
  MusicFile m;
  std::string long_text(300, 'L');
  long_text[255] = 'X';  // the 256th byte is consumed by the first field
  m.texts = {long_text, "b", "c", "d", "e", "f"};  // the 45 bytes after it become the second field
  ASSERT_EQ(load(m), 0);
  EXPECT_EQ(std::string(kernel_music_header.texts[0]), std::string(255, 'L'));
  EXPECT_EQ(std::string(kernel_music_header.texts[1]), std::string(44, 'L'));
  EXPECT_EQ(std::string(kernel_music_header.texts[2]), "b");
  EXPECT_EQ(std::string(kernel_music_header.texts[6]), "f");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(kernel_music_header.values[i], i + 1);
}

TEST_F(LoadMusic, IdEndsAtTheFirstByteOutsideTheCharacterRangeAndKeepsIt) {
  MusicFile m;
  MusicCandidate odd{"OPN\x01", 0x44, true};
  m.sections[0].tracks = {music_track({odd, {"PSG", 0x55}}, "zz")};
  ASSERT_EQ(load(m), 1);
  EXPECT_EQ(guest_bytes(kernel_tracks[0].block, 17), std::string("PSG            \0\x55", 17));
}

TEST_F(LoadMusic, OversizedTrackFailsAndItsPredecessorsWaitForTheNextLoad) {
  MusicFile m;
  MusicTrack big = music_track({{"PSG"}}, "x");
  big.declared_size = 65488;
  MusicTrack fits = music_track({{"OPN"}}, "y");
  m.sections[0].tracks = {fits, big};
  give_kernel_some_music();
  EXPECT_EQ(load(m), -1);
  EXPECT_TRUE(kernel_music().is_null());
  EXPECT_EQ(kernel_tracks[0].block_flag, 0);
  uint16_t kept = kernel_tracks[0].block.seg;
  EXPECT_EQ(load(MusicFile{}), 0);
  dosrt::machine::Mcb mcb{0};
  EXPECT_TRUE(!dosrt::machine::find_block(kept, &mcb) || mcb.is_free());
}

TEST_F(LoadMusic, LargestTrackFits) {
  MusicFile m;
  std::string data(65487, 'm');
  m.sections[0].tracks = {music_track({{"OPN"}}, data)};
  ASSERT_EQ(load(m), 1);
  EXPECT_EQ(track_data(0, data.size()), data);
}

// Every damaged file ends the load with -1 and leaves the memory control chain
// sound and the bytes after each track's data untouched.
TEST_F(LoadMusic, DamagedFilesFail) {
  auto with_tracks = [](int n) {
    MusicFile m;
    for (int i = 0; i < n; ++i) m.sections[0].tracks.push_back(music_track({{"OPN"}}, "d"));
    return m;
  };
  MusicFile too_many = with_tracks(33);
  MusicFile long_candidate = with_tracks(1);
  long_candidate.sections[0].tracks[0].candidates = {{"SIXTEEN_CHARS_XY"}};
  MusicFile long_section_id;
  long_section_id.records = {{std::string(256, 'S'), 0}};
  MusicFile past_block = with_tracks(1);
  past_block.sections[0].tracks[0] = music_track({{"OPN"}}, std::string(100, 'p'), true);
  past_block.sections[0].tracks[0].declared_size = 10;  // 100 bytes do not fit in 10 + 15
  MusicFile copy_before_start = with_tracks(1);
  copy_before_start.sections[0].tracks[0].fz = true;
  copy_before_start.sections[0].tracks[0].packed = std::string("\xE5\x41\xE5\x03\xFD", 5);
  MusicFile bad_magic;
  bad_magic.magic = "Zelvs";
  struct Case { const char* name; MusicFile m; };
  const Case cases[] = {
      {"33 track entries", too_many},
      {"candidate ID of 16 characters", long_candidate},
      {"section table ID of 256 characters", long_section_id},
      {"unpacked data runs past its block", past_block},
      {"copy before the start of the output", copy_before_start},
      {"wrong signature", bad_magic},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(load(c.m), -1) << c.name;
    EXPECT_EQ(dosrt::machine::check_chain(), dosrt::machine::ChainFault::kOk) << c.name;
  }
  EXPECT_EQ(load(with_tracks(32)), 32);
  EXPECT_EQ(kernel_load_music(write_file("x", "").c_str()), -1);
  EXPECT_EQ(kernel_load_music((folder_ + "/missing.dat").c_str()), -1);
}

TEST_F(LoadMusic, EveryEarlyEndFails) {
  MusicFile m;
  m.records = {{"PSG", 0}};
  m.sections[0].tracks = {music_track({{"NONE", 1}, {"OPN", 2}}, "first"), music_track({{"SSG"}}, "last track's data")};
  std::string whole = build_music(m);
  ASSERT_EQ(load_bytes(whole), 2);
  for (size_t n = 0; n < whole.size(); ++n) {
    ASSERT_EQ(load_bytes(whole.substr(0, n)), -1) << n;
    ASSERT_EQ(dosrt::machine::check_chain(), dosrt::machine::ChainFault::kOk) << n;
  }
}

TEST_F(LoadMusic, PackedTracksRoundTrip) {
  std::mt19937 rng(7);
  for (int round = 0; round < 8; ++round) {
    MusicFile m;
    std::vector<std::string> datas;
    for (int k = 0; k < 3; ++k) {
      std::string data(std::uniform_int_distribution<size_t>(1, 5000)(rng), '\0');
      int alphabet = std::uniform_int_distribution<int>(2, 256)(rng);
      for (char& c : data) c = char(std::uniform_int_distribution<int>(0, alphabet - 1)(rng));
      MusicTrack t = music_track({{"OPN"}}, data, true);
      t.escape = uint8_t(rng());
      m.sections[0].tracks.push_back(t);
      datas.push_back(data);
    }
    ASSERT_EQ(load(m), 3) << round;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(track_data(k, datas[k].size()), datas[k]) << round << "/" << k;
  }
}

}  // namespace
}  // namespace kernel_test
