// Music data files for tests, built from a readable description.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kernel_test {

struct MusicCandidate {
  std::string id;  // written as given, then a NUL unless raw_id
  uint8_t attribute = 0;
  bool raw_id = false;  // id carries its own terminating byte
};

struct MusicTrack {
  std::vector<MusicCandidate> candidates;  // filled up to four with empty IDs
  std::string data;                        // the unpacked bytes
  bool fz = false;
  uint8_t escape = 0xE5;
  int64_t declared_size = -1;  // the data size field; -1: data.size()
  std::string packed;          // FZ bytes to store instead of packing data
};

struct MusicSection {
  uint16_t value = 0;
  std::vector<MusicTrack> tracks;
};

struct MusicRecord {
  std::string id;
  size_t section;  // index into MusicFile::sections
};

struct MusicFile {
  std::string magic = "Zelvt";
  uint8_t version = 2;
  uint8_t value1 = 0, value2 = 0;
  std::string header_text = "test song";
  std::vector<std::string> texts = {"t1", "t2", "t3", "t4", "t5", "t6", "t7"};  // each written with a NUL
  uint8_t values[6] = {1, 2, 3, 4, 5, 6};
  std::vector<MusicRecord> records;
  std::string table_end = std::string("\x01", 1);  // the ending record: lead byte, then bytes through a NUL
  // Section 0 follows the table; the others come after it, records point at them.
  std::vector<MusicSection> sections = {MusicSection{}};
};

// A track with these candidates and data.
MusicTrack music_track(std::vector<MusicCandidate> candidates, std::string data, bool fz = false);

std::string build_music(const MusicFile& m);

}  // namespace kernel_test
