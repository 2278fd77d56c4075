// Song text lines: their kinds and the translation of channel lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/config_text.h"
#include "tuneconv/channel_line.h"
#include "tuneconv/format/line_kind.h"

namespace tuneconv {

namespace {

std::vector<LineProblem> problems;
void record(LineProblem p) { problems.push_back(p); }

constexpr LineProblem kBadN = LineProblem::kBadNParameter;
constexpr LineProblem kFourth = LineProblem::kTooManyChannels;

std::string part(int n, const std::string& body) { return "\tRAREde_Ch" + std::to_string(n) + "\t" + body; }

struct LineCase {
  std::string line;  // as read
  std::string out;
  std::vector<LineProblem> problems;
};

TEST(ChannelLine, Translation) {
  const std::string end = ";\n\n";
  const LineCase cases[] = {
      {"CDE,efg,O4n1ab", part(1, "cde;\n") + part(2, "efg;\n") + part(3, "o4q100ab") + end, {}},
      {"N0n1", part(1, "q80q100") + end, {}},
      {"n01", part(1, "q801") + end, {}},
      {"n2c", part(1, "c") + end, {kBadN}},
      {"n,efg", part(1, "efg") + end, {kBadN}},
      {"abn", part(1, "ab") + end, {kBadN}},
      {"Nn", part(1, "") + end, {kBadN}},
      {"a,,b", part(1, "a;\n") + part(2, ";\n") + part(3, "b") + end, {}},
      {",", part(1, ";\n") + part(2, "") + end, {}},
      // Segments past the third are reported once and not written.
      {"a,b,c,d", part(1, "a;\n") + part(2, "b;\n") + part(3, "c") + end, {kFourth}},
      {"a,b,c,d,e,f", part(1, "a;\n") + part(2, "b;\n") + part(3, "c") + end, {kFourth}},
      {"a,b,c,dn2,n", part(1, "a;\n") + part(2, "b;\n") + part(3, "c") + end, {kFourth, kBadN, kBadN}},
      // The comma taken as n's parameter opens no segment.
      {"a,b,n,c", part(1, "a;\n") + part(2, "b;\n") + part(3, "c") + end, {kBadN}},
      // Bytes are taken one by one, double-byte characters included.
      {"\x83\x41\x83n1", part(1, "\x83\x61\x83q100") + end, {}},
      {"@V100L8[CDE]2", part(1, "@v100l8[cde]2") + end, {}},
      // What the cleanup drops and keeps, on the way.
      {"cde , efg ; melody\n", part(1, "cde;\n") + part(2, "efg") + end, {}},
      {" T120\tL8 \n", part(1, "t120l8") + end, {}},
      {"\"a;b c\",d", part(1, "a;b c;\n") + part(2, "d") + end, {}},
      {"a\"B,C\"d", part(1, "ab;\n") + part(2, "cd") + end, {}},
      {"ab\0cd,ef", part(1, "ab") + end, {}},
      // After an unclosed quote the blanks and the line feed stay.
      {"ab\"c d\n", part(1, "abc d\n") + end, {}},
      {" \"x\ny", part(1, "x\ny") + end, {}},
      // n takes the next byte the cleanup keeps.
      {"n 1 a", part(1, "q100a") + end, {}},
      {"N\"0\"b", part(1, "q80b") + end, {}},
      {"n ; 1", part(1, "") + end, {kBadN}},
      {"n\"\"\"1\"", part(1, "q100") + end, {}},
      {"n\",\"x", part(1, "x") + end, {kBadN}},
  };
  for (const LineCase& c : cases) {
    problems.clear();
    char out[kChannelLineOutMax];
    size_t n = convert_channel_line(c.line.c_str(), c.line.size(), out, record);
    EXPECT_EQ(std::string(out, n), c.out) << c.line;
    EXPECT_EQ(problems, c.problems) << c.line;
  }
}

TEST(ChannelLine, LongestLineFitsItsRoom) {
  // The most output per byte read: n1 pairs and the two part headers.
  std::string worst = ",,";
  while (worst.size() < size_t(kConfigTextMax)) worst += "n1";
  worst.resize(kConfigTextMax);
  char out[kChannelLineOutMax];
  size_t n = convert_channel_line(worst.c_str(), worst.size(), out, record);
  EXPECT_LT(n, sizeof out);
  EXPECT_EQ(std::string(out + n - 3, 3), ";\n\n");
}

TEST(LineKind, DecidedInOrder) {
  struct Case { const char* line; LineKind kind; };
  const Case cases[] = {
      {"\"comment\n", LineKind::kComment},
      {"\"*\n", LineKind::kComment},
      {"  \"not a comment\n", LineKind::kChannel},
      {"\n", LineKind::kPassThrough},
      {"", LineKind::kPassThrough},
      {" \t \n", LineKind::kPassThrough},
      {"  ; note\n", LineKind::kPassThrough},
      {" \"\" ; empty quotes\n", LineKind::kPassThrough},
      {"\"\"\n", LineKind::kComment},
      {"*\n", LineKind::kSongSeparator},
      {"  * next song\n", LineKind::kSongSeparator},
      {" \"*\"\n", LineKind::kSongSeparator},
      {" \"\"*\n", LineKind::kSongSeparator},
      {"a*\n", LineKind::kChannel},
      {" \" \"\n", LineKind::kChannel},
      {"cde , efg ; melody\n", LineKind::kChannel},
      {"\r\n", LineKind::kChannel},
  };
  for (const Case& c : cases) EXPECT_EQ(classify_line(c.line), c.kind) << c.line;
}

}  // namespace

}  // namespace tuneconv
