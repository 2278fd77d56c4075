#include "tuneconv/channel_line.h"

#include <array>
#include <cstring>

#include "common/config_text.h"

namespace {

constexpr int kDeclaredParts = 3;

// Each byte as a channel line writes it: A-Z lowered, the rest unchanged;
// the n command and the comma are taken apart.
constexpr std::array<char, 256> kWritten = [] {
  std::array<char, 256> t{};
  for (int c = 0; c < 256; ++c) t[size_t(c)] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  return t;
}();
constexpr bool is_command(char c) { return c == 'n' || c == 'N' || c == ','; }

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
  // Past the declared parts nothing is written: the bytes go to a scratch area.
  char muted[8];
  char* parked = nullptr;
  // A cleaned text never holds more than kConfigTextMax characters, and the
  // output room is reckoned for that.
  const char* end = cleaned + strnlen(cleaned, kConfigTextMax);
  for (const char* p = cleaned; p < end; ++p) {
    char c = *p;
    if (!is_command(c)) {
      *o++ = kWritten[static_cast<unsigned char>(c)];
    } else if (c == ',') {
      ++segment;
      if (segment <= kDeclaredParts) put_part_header(&o, segment);
      if (segment == kDeclaredParts + 1) {
        report(LineProblem::kTooManyChannels);
        parked = o;
      }
    } else {
      // The n command takes the next character as its parameter, whatever it is.
      char parameter = p + 1 < end ? p[1] : '\0';
      if (parameter == '0') put(&o, "q80", 3);
      else if (parameter == '1') put(&o, "q100", 4);
      else report(LineProblem::kBadNParameter);
      if (p + 1 < end) ++p;
    }
    if (parked) o = muted;
  }
  if (parked) o = parked;
  put(&o, ";\n\n", 3);
  return size_t(o - out);
}
