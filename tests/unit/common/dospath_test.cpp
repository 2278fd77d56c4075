// The DOS path rules: split, merge, lower-casing and change_extension.
#include <gtest/gtest.h>

#include <string>

#include "common/support.h"

namespace {

struct SplitCase {
  const char* path;
  const char* drive;
  const char* dir;
  const char* name;
  const char* ext;
};

TEST(DosSplitPath, Parts) {
  const SplitCase cases[] = {
      {"C:\\DIR\\SUB\\VERYLONGNAME.TXT", "C:", "\\DIR\\SUB\\", "VERYLONG", ".TXT"},
      {"song", "", "", "song", ""},
      {"song.txt", "", "", "song", ".txt"},
      {"   a:b.c", "a:", "", "b", ".c"},
      {"dir.d/name", "", "dir.d/", "name", ""},
      {"a/b\\c.tar.gz", "", "a/b\\", "c.tar", ".gz"},
      {"name.", "", "", "name", "."},
      {"x.verylong", "", "", "x", ".ver"},
      {"\\", "", "\\", "", ""},
      {"1:x", "", "", "1:x", ""},
      {"", "", "", "", ""},
      // 95h 5Ch is one character: the 5Ch is no separator.
      {"\x95\x5c.mmd", "", "", "\x95\x5c", ".mmd"},
      {"C:\\\x95\x5c\\f", "C:", "\\\x95\x5c\\", "f", ""},
      // A lead byte takes only a valid second byte (40h-7Eh, 80h-FCh): "/"
      // stands for itself after one.
      {"\x81/name.txt", "", "\x81/", "name", ".txt"},
      {"\x81\x2e\x81.txt", "", "", "\x81.\x81", ".txt"},
      {"\xfc\xfc\\f", "", "\xfc\xfc\\", "f", ""},
      // Cuts never split a double-byte character.
      {"abcdefg\x88\x9f.txt", "", "", "abcdefg", ".txt"},
      {"abcdef\x88\x9fz", "", "", "abcdef\x88\x9f", ""},
      {"a.b\x88\x9f", "", "", "a", ".b\x88\x9f"},
      {"a.bc\x88\x9f", "", "", "a", ".bc"},
  };
  for (const SplitCase& c : cases) {
    DosPathParts p;
    dos_split_path(c.path, &p);
    EXPECT_STREQ(p.drive, c.drive) << c.path;
    EXPECT_STREQ(p.dir, c.dir) << c.path;
    EXPECT_STREQ(p.name, c.name) << c.path;
    EXPECT_STREQ(p.ext, c.ext) << c.path;
  }
}

TEST(DosSplitPath, LongPathsAreCutToTheirLimits) {
  std::string dir = "\\" + std::string(70, 'd') + "\\";
  DosPathParts p;
  dos_split_path(("C:" + dir + "file.txt").c_str(), &p);
  EXPECT_EQ(std::string(p.dir), dir.substr(0, 65));
  EXPECT_STREQ(p.name, "file");

  // The whole path is cut to 80 characters before it is split.
  std::string path = std::string(78, 'a') + "\\bcd";
  dos_split_path(path.c_str(), &p);
  EXPECT_EQ(std::string(p.dir), std::string(65, 'a'));
  EXPECT_STREQ(p.name, "b");

  // A directory of double-byte characters is cut on a character boundary.
  std::string wide;
  for (int i = 0; i < 33; ++i) wide += "\x88\x9f";
  dos_split_path((wide + "\\x").c_str(), &p);
  EXPECT_EQ(std::string(p.dir), wide.substr(0, 64));
}

TEST(DosMergePath, AddsABackslashOnlyWhereNeeded) {
  struct Case { const char* drive; const char* dir; const char* name; const char* ext; const char* out; };
  const Case cases[] = {
      {"C:", "\\DIR", "A", ".B", "C:\\DIR\\A.B"},
      {"C:", "\\DIR\\", "A", ".B", "C:\\DIR\\A.B"},
      {"", "dir/", "a", "", "dir/a"},
      {"", "", "a", ".b", "a.b"},
      {"c:", "", "tuneconv", ".cfg", "c:tuneconv.cfg"},
      // A trailing 5Ch that is the second byte of "表" is no separator.
      {"", "\\\x95\x5c", "f", "", "\\\x95\x5c\\f"},
      {"", "\\\x95\x5c\\", "f", "", "\\\x95\x5c\\f"},
      // A lead byte before a slash leaves the slash a separator.
      {"", "\x81/", "f", "", "\x81/f"},
  };
  for (const Case& c : cases) {
    char out[kDosPathMax + 1];
    dos_merge_path(out, c.drive, c.dir, c.name, c.ext);
    EXPECT_STREQ(out, c.out);
  }
}

TEST(DosMergePath, CutsTheResultWithoutSplittingACharacter) {
  std::string dir(78, 'd');
  char out[kDosPathMax + 1];
  dos_merge_path(out, "", dir.c_str(), "\x88\x9f", ".x");
  EXPECT_EQ(std::string(out), dir + "\\");
  char big[100];
  dos_merge_path(big, "", dir.c_str(), "\x88\x9f", ".x", sizeof big);
  EXPECT_EQ(std::string(big), dir + "\\\x88\x9f.x");
}

TEST(DosLower, LeavesSecondBytesAlone) {
  // "ア" in double-byte form is 83h 41h: its second byte is an "A".
  char text[] = "AB\x83\x41Z\x95\x5cQ";
  dos_lower(text);
  EXPECT_STREQ(text, "ab\x83\x41z\x95\x5cq");
}

TEST(ChangeExtension, RebuildsLowerCased) {
  struct Case { const char* path; const char* ext; const char* out; };
  const Case cases[] = {
      {"C:\\DIR\\SUB\\VERYLONGNAME.TXT", ".bak", "c:\\dir\\sub\\verylong.bak"},
      {"C:\\DIR\\SUB\\VERYLONGNAME.TXT", "", "c:\\dir\\sub\\verylong"},
      {"  NAME", ".BGM", "name.bgm"},
      {"D.IR/X", ".y", "d.ir/x.y"},
      {"\x83\x41.TXT", ".MMD", "\x83\x41.mmd"},
  };
  for (const Case& c : cases) {
    char out[kDosPathMax + 1];
    change_extension(c.path, out, c.ext);
    EXPECT_STREQ(out, c.out) << c.path;
  }
}

}  // namespace
