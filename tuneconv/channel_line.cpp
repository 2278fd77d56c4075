#include "tuneconv/channel_line.h"

#include <array>
#include <cstring>

#include "common/config_text.h"

namespace {

constexpr int kDeclaredParts = 3;

// Each byte as a channel line writes it: A-Z lowered, the rest unchanged.
// The n command, the comma and the NUL that ends the text are 0: they end a
// run of plain bytes.
constexpr std::array<char, 256> kWritten = [] {
  std::array<char, 256> t{};
  for (int c = 1; c < 256; ++c) t[size_t(c)] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  t['n'] = t['N'] = t[','] = 0;
  return t;
}();

void put(char** out, const char* s, size_t n) {
  std::memcpy(*out, s, n);
  *out += n;
}

void put_part_header(char** out, int part) {
  const char header[] = {';', '\n', '\t', 'R', 'A', 'R', 'E', 'd', 'e', '_', 'C', 'h', char('0' + part), '\t'};
  put(out, header, sizeof header);
}

}  // namespace

size_t convert_channel_line(const char* cleaned, char* out, LineProblemReport report) {
  char* o = out;
  put(&o, "\tRAREde_Ch1\t", 12);
  int segment = 1;
  // Past the declared parts nothing is written: an n command's text goes to
  // a scratch area.
  bool muted = false;
  char scratch[8];
  // A cleaned text never holds more than kConfigTextMax characters, and the
  // output room is reckoned for that; it ends in a NUL.
  const char* end = cleaned + strnlen(cleaned, kConfigTextMax);
  const char* p = cleaned;
  for (;;) {
    if (muted) {
      while (kWritten[static_cast<unsigned char>(*p)] != 0) ++p;
    } else {
      for (char w; (w = kWritten[static_cast<unsigned char>(*p)]) != 0; ++p) *o++ = w;
    }
    if (p >= end) break;
    if (*p == ',') {
      ++segment;
      if (segment <= kDeclaredParts) put_part_header(&o, segment);
      if (segment == kDeclaredParts + 1) {
        report(LineProblem::kTooManyChannels);
        muted = true;
      }
      ++p;
      continue;
    }
    // The n command takes the next character as its parameter, whatever it is.
    char parameter = p + 1 < end ? p[1] : '\0';
    char* text = muted ? scratch : o;
    if (parameter == '0') put(&text, "q80", 3);
    else if (parameter == '1') put(&text, "q100", 4);
    else report(LineProblem::kBadNParameter);
    if (!muted) o = text;
    p += p + 1 < end ? 2 : 1;
  }
  put(&o, ";\n\n", 3);
  return size_t(o - out);
}
