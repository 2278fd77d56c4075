// Input and output names from the command-line argument, and the
// configuration path beside the program.
#include <gtest/gtest.h>

#include <string>

#include "tuneconv/config_reader.h"
#include "tuneconv/song_names.h"

namespace tuneconv {

namespace {

TEST(SongNames, InputAndOutputPaths) {
  struct Case { const char* argument; const char* input; const char* first; int song; const char* later; };
  const Case cases[] = {
      {"song", "song.bgm", "song01.mmd", 2, "song02.mmd"},
      {"song.txt", "song.bgm", "song01.mmd", 10, "song10.mmd"},
      {"c:\\music\\fantasia", "c:\\music\\fantasia.bgm", "c:\\music\\fantas01.mmd", 99, "c:\\music\\fantas99.mmd"},
      {"abcdef", "abcdef.bgm", "abcdef01.mmd", 100, "abcdef100.mmd"},
      {"tune", "tune.bgm", "tune01.mmd", 1234, "tune1234.mmd"},
      {"dir.x/a.b.c", "dir.x/a.b.bgm", "dir.x/a.b01.mmd", 3, "dir.x/a.b03.mmd"},
      {"VERYLONGNAME.BGM", "VERYLONG.bgm", "VERYLO01.mmd", 2, "VERYLO02.mmd"},
      {"  dir\\ x.y", "dir\\ x.bgm", "dir\\ x01.mmd", 2, "dir\\ x02.mmd"},
      {"a:tune", "a:tune.bgm", "a:tune01.mmd", 2, "a:tune02.mmd"},
      // Never half a double-byte character: "曲名曲名" is cut after four bytes.
      {"abcde\x8b\xc8", "abcde\x8b\xc8.bgm", "abcde01.mmd", 2, "abcde02.mmd"},
      {"\x8b\xc8\x96\xbc\x8b\xc8\x96\xbc", "\x8b\xc8\x96\xbc\x8b\xc8\x96\xbc.bgm", "\x8b\xc8\x96\xbc\x8b\xc8" "01.mmd",
       2, "\x8b\xc8\x96\xbc\x8b\xc8" "02.mmd"},
  };
  for (const Case& c : cases) {
    SongNames names;
    song_names_from_argument(c.argument, &names);
    EXPECT_STREQ(names.input_path, c.input) << c.argument;
    char path[kSongPathMax];
    song_output_path(&names, 1, path);
    EXPECT_STREQ(path, c.first) << c.argument;
    song_output_path(&names, c.song, path);
    EXPECT_STREQ(path, c.later) << c.argument;
  }
}

TEST(SongNames, SongNumbersPastTheDosPathLengthStayWhole) {
  std::string dir = "c:\\" + std::string(62, 'd') + "\\";
  SongNames names;
  song_names_from_argument((dir + "fantasia").c_str(), &names);
  char path[kSongPathMax];
  song_output_path(&names, 100000, path);
  EXPECT_EQ(std::string(path), dir + "fantas100000.mmd");
}

// Cut to the 65 characters of a DOS directory, a host folder would name
// another folder (here its parent) or none.
TEST(SongNames, HostFoldersDeeperThanADosDirectoryStayWhole) {
  std::string parent = "/home/" + std::string(58, 'p') + "/";
  std::string deep = parent + "songs/";
  SongNames names;
  song_names_from_argument((deep + "VeryLongName.txt").c_str(), &names);
  EXPECT_EQ(std::string(names.input_path), deep + "VeryLong.bgm");
  char path[kSongPathMax];
  song_output_path(&names, 1, path);
  EXPECT_EQ(std::string(path), deep + "VeryLo01.mmd");

  std::string endless = "/";
  endless.append(kSongPathMax, 'd').append("/song");
  song_names_from_argument(endless.c_str(), &names);
  EXPECT_STREQ(names.input_path, "");
}

TEST(ConfigPath, BesideTheProgram) {
  struct Case { const char* program; const char* config; };
  const Case cases[] = {
      {"C:\\BIN\\TUNECONV.EXE", "C:\\BIN\\tuneconv.cfg"},
      {"/opt/tools/bin/conv", "/opt/tools/bin/tuneconv.cfg"},
      {"tuneconv", "tuneconv.cfg"},
      {"a:tc.exe", "a:tuneconv.cfg"},
      {"C:\\\x95\x5c\\TC.EXE", "C:\\\x95\x5c\\tuneconv.cfg"},
  };
  for (const Case& c : cases) {
    char out[kConfigPathMax];
    config_path_for(c.program, out);
    EXPECT_STREQ(out, c.config) << c.program;
  }
  // A host folder deeper than a DOS directory is taken whole.
  std::string deep = "/home/user/" + std::string(100, 'd') + "/bin/";
  char out[kConfigPathMax];
  config_path_for((deep + "tuneconv").c_str(), out);
  EXPECT_EQ(std::string(out), deep + "tuneconv.cfg");
  std::string endless = "/";
  endless.append(kConfigPathMax, 'd').append("/tuneconv");
  config_path_for(endless.c_str(), out);
  EXPECT_STREQ(out, "");
}

}  // namespace

}  // namespace tuneconv
