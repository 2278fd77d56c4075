#include "tuneconv/channel_line.h"

#include <cstring>

#include "common/config_text.h"

namespace {

constexpr int kDeclaredParts = 3;

struct LineOutput {
  char* out;
  size_t len;
  bool muted;  // inside a segment past the declared parts

  void put(const char* s, size_t n) {
    if (muted) return;
    std::memcpy(out + len, s, n);
    len += n;
  }
  void put(char c) { put(&c, 1); }
  void part_header(int part) {
    const char header[] = {';', '\n', '\t', 'R', 'A', 'R', 'E', 'd', 'e', '_', 'C', 'h', char('0' + part), '\t'};
    put(header, sizeof header);
  }
};

}  // namespace

size_t convert_channel_line(const char* cleaned, char* out, LineProblemReport report) {
  LineOutput o{out, 0, false};
  o.put("\tRAREde_Ch1\t", 12);
  int segment = 1;
  // A cleaned text never holds more than kConfigTextMax characters, and the
  // output room is reckoned for that.
  const char* end = cleaned + strnlen(cleaned, kConfigTextMax);
  for (const char* p = cleaned; p < end; ++p) {
    char c = *p;
    if (c == 'n' || c == 'N') {
      char parameter = p + 1 < end ? p[1] : '\0';
      if (parameter == '0') o.put("q80", 3);
      else if (parameter == '1') o.put("q100", 4);
      else report(LineProblem::kBadNParameter);
      if (p + 1 < end) ++p;
    } else if (c == ',') {
      ++segment;
      if (segment <= kDeclaredParts) o.part_header(segment);
      if (segment == kDeclaredParts + 1) report(LineProblem::kTooManyChannels);
      o.muted = segment > kDeclaredParts;
    } else if (c >= 'A' && c <= 'Z') {
      o.put(char(c + ('a' - 'A')));
    } else {
      o.put(c);
    }
  }
  o.muted = false;
  o.put(";\n\n", 3);
  return o.len;
}
