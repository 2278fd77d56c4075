// Writes the CP932 table of the host boundary: every character of the basic
// plane (U+0080 to U+FFFF) that the C library's iconv converts from UTF-8 to
// CP932, with the CP932 bytes it gives, one "{character, bytes}," line each,
// in the order of the characters.  The build runs it, so the table holds
// exactly what iconv would do; the runtime converts with it and needs iconv
// only for what it does not hold.
//
//   make_cp932_table OUTPUT
#include <iconv.h>

#include <cstdint>
#include <cstdio>

namespace {

size_t utf8_of(uint32_t c, char* out) {
  if (c < 0x800) {
    out[0] = char(0xC0 | (c >> 6));
    out[1] = char(0x80 | (c & 0x3F));
    return 2;
  }
  out[0] = char(0xE0 | (c >> 12));
  out[1] = char(0x80 | ((c >> 6) & 0x3F));
  out[2] = char(0x80 | (c & 0x3F));
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_cp932_table OUTPUT\n");
    return 2;
  }
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == iconv_t(-1)) {
    std::perror("make_cp932_table: iconv cannot convert UTF-8 to CP932");
    return 1;
  }
  FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "// Made by make_cp932_table from the C library's iconv; do not edit.\n");
  for (uint32_t c = 0x80; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // surrogates are no characters
    char in[3], bytes[8];
    char* src = in;
    char* dst = bytes;
    size_t src_left = utf8_of(c, in), dst_left = sizeof bytes;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == size_t(-1)) continue;
    const size_t n = size_t(dst - bytes);
    if (n == 0 || n > 2) continue;
    const unsigned value = n == 1 ? uint8_t(bytes[0]) : (unsigned(uint8_t(bytes[0])) << 8) | uint8_t(bytes[1]);
    std::fprintf(out, "{0x%04X, 0x%04X},\n", unsigned(c), value);
  }
  iconv_close(cd);
  return std::fclose(out) == 0 ? 0 : 1;
}
