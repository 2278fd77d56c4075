// The conversion of song text: line kinds, channel lines, songs, line numbers.
#include <gtest/gtest.h>

#include "tests/e2e/tuneconv/tuneconv_fixture.h"

namespace tuneconv_e2e {
namespace {

using namespace std::string_literals;

std::string part(int n, const std::string& body) { return "\tRAREde_Ch" + std::to_string(n) + "\t" + body; }
std::string at(int line) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "song.bgm(L%05d):", line);
  return buf;
}
const std::string kBadN = e2e::sj("n のパラメータが 0,1 ではありません。\n");
const std::string kFourth = e2e::sj("チャンネル数が 3チャンネルを越えています。\n");

struct BodyCase {
  const char* name;
  std::string input;
  std::string body;      // between the first-song header and the closing brace
  std::string messages;  // between the progress line and the closing message
};

TEST(TuneconvConversion, OneSong) {
  const std::string end = ";\n\n";
  const BodyCase cases[] = {
      {"empty input", "", "", ""},
      {"three channels", "CDE,efg,O4 n1 ab\n", part(1, "cde;\n") + part(2, "efg;\n") + part(3, "o4q100ab") + end, ""},
      {"n commands", "N0 n1 n01\n", part(1, "q80q100q801") + end, ""},
      {"bad n parameter", "c n2 d\n", part(1, "cd") + end, at(1) + kBadN},
      {"n takes the comma", "n,efg\n", part(1, "efg") + end, at(1) + kBadN},
      {"n at the end", "cde n\n", part(1, "cde") + end, at(1) + kBadN},
      {"empty segment", "a,,b\n", part(1, "a;\n") + part(2, ";\n") + part(3, "b") + end, ""},
      {"fourth segment", "a,b,c,d\nE\n", part(1, "a;\n") + part(2, "b;\n") + part(3, "c") + end + part(1, "e") + end,
       at(1) + kFourth},
      {"comment line", "\"Title  ABC n2\n", ";\"Title  ABC n2\n", ""},
      {"blanks and tabs", " \t  \n\n", " \t  \n\n", ""},
      {"pass-through comment", "   ; Note ABC\n", "   ; Note ABC\n", ""},
      {"comment after music", "c d e ; Melody\n", part(1, "cde") + end, ""},
      {"quote after blanks", "  \"x\"y\n", part(1, "xy") + end, ""},
      {"quoted text", "a\"b c;d\"E\n", part(1, "ab c;de") + end, ""},
      {"unclosed quote", "a\"b c\n", part(1, "ab c\n") + end, ""},
      {"double-byte bytes one by one", "\x83\x41\x83n1\n", part(1, "\x83\x61\x83q100") + end, ""},
      {"double-byte comment", e2e::sj("\"曲名：海 ＡＢＣ 表\n"), std::string(";") + e2e::sj("\"曲名：海 ＡＢＣ 表\n"), ""},
      {"double-byte pass-through", e2e::sj("  ; 作曲 ソ 表\n"), e2e::sj("  ; 作曲 ソ 表\n"), ""},
      // A NUL byte is copied like any other; the line keeps its line feed.
      {"NUL byte in a comment", "\"ti\0tle\ncde\n"s, ";\"ti\0tle\n"s + part(1, "cde") + end, ""},
      {"NUL byte in a pass-through line", "  ;\0x\nc\n"s, "  ;\0x\n"s + part(1, "c") + end, ""},
      {"DOS line ends", "cde\r\n\"C\r\n", part(1, "cde") + end + ";\"C\n", ""},
      {"Ctrl-Z ends the text", "cde\n\x1a" "efg\n", part(1, "cde") + end, ""},
      {"last line without line feed", "cde", part(1, "cde") + end, ""},
      // The closing brace keeps a line of its own after a final comment.
      {"final comment without line feed", "\"end", ";\"end\n", ""},
      {"final blanks without line feed", "  ", "  \n", ""},
      // 254 characters a read; each piece is a line with its own number.
      {"over-long line", std::string(300, 'C') + "\nn\n",
       part(1, std::string(254, 'c')) + end + part(1, std::string(46, 'c')) + end + part(1, "") + end, at(3) + kBadN},
      {"over-long comment", std::string(1, '"').append(259, 'x').append("\n"),
       std::string(";\"").append(253, 'x') + part(1, "xxxxxx") + end, ""},
  };
  for (const BodyCase& c : cases) {
    Tuneconv t;
    t.write("song.bgm", c.input);
    e2e::Result r = t.convert({"song"});
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.out, t.banner_without_config() + "song.bgm:\nConverting song01.mmd...\r" + c.messages +
                         "Converted  song01.mmd! Thank you.\n")
        << c.name;
    EXPECT_EQ(t.read("song01.mmd"), dos_text(header(true) + c.body + "}\n\n")) << c.name;
  }
}

TEST(TuneconvConversion, SongsAndLineNumbers) {
  Tuneconv t;
  t.config("1:FM(0)\n");
  // Song 1 takes lines 1 to 10, the separator is line 11.
  std::string input = "\"first song\n\ncde\n  ; note\n";
  for (int i = 5; i <= 10; ++i) input += "c\n";
  input += "  *** second song ***\n";
  input += "n9 e\n";
  input += "*\n";
  input += "a,b,c,d\n";
  input += "*\n";
  t.write("song.bgm", input);
  e2e::Result r = t.convert({"song"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + "song.bgm:\n"
                             "Converting song01.mmd...\rConverted  song01.mmd!  \n"
                             "Converting song02.mmd...\r" + at(12) + kBadN + "Converted  song02.mmd!  \n"
                             "Converting song03.mmd...\r" + at(14) + kFourth + "Converted  song03.mmd!  \n"
                             "Converting song04.mmd...\rConverted  song04.mmd! Thank you.\n");
  std::string song1 = ";\"first song\n\n" + part(1, "cde;\n\n") + "  ; note\n";
  for (int i = 5; i <= 10; ++i) song1 += part(1, "c;\n\n");
  EXPECT_EQ(t.read("song01.mmd"), dos_text(header(true, "FM(0)") + song1 + "}\n\n"));
  EXPECT_EQ(t.read("song02.mmd"), dos_text(header(false, "FM(0)") + part(1, "e;\n\n") + "}\n\n"));
  EXPECT_EQ(t.read("song03.mmd"),
            dos_text(header(false, "FM(0)") + part(1, "a;\n") + part(2, "b;\n") + part(3, "c;\n\n") + "}\n\n"));
  // A separator as the last line still begins a song of its own.
  EXPECT_EQ(t.read("song04.mmd"), dos_text(header(false, "FM(0)") + "}\n\n"));
}

TEST(TuneconvConversion, SongNumbersGrowPastTwoDigits) {
  Tuneconv t;
  std::string input;
  for (int i = 0; i < 100; ++i) input += "c\n*\n";
  t.write("tune.bgm", input);
  e2e::Result r = t.convert({"tune"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(t.exists("tune09.mmd"));
  EXPECT_TRUE(t.exists("tune99.mmd"));
  EXPECT_EQ(t.read("tune100.mmd"), dos_text(header(false) + part(1, "c;\n\n") + "}\n\n"));
  EXPECT_EQ(t.read("tune101.mmd"), dos_text(header(false) + "}\n\n"));
  EXPECT_NE(r.out.find("Converted  tune100.mmd!  \nConverting tune101.mmd...\r"
                       "Converted  tune101.mmd! Thank you.\n"),
            std::string::npos);
}

}  // namespace
}  // namespace tuneconv_e2e
