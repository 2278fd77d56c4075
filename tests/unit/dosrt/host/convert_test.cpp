// UTF-8 to CP932: the built-in table against the C library's iconv.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "dosrt/host/convert.h"
#include "dosrt/host/cp932_table.h"

namespace {

// What iconv makes of utf8, or "<none>" when it refuses.
std::string by_iconv(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  char out[64];
  char* src = const_cast<char*>(utf8.data());
  char* dst = out;
  size_t src_left = utf8.size(), dst_left = sizeof out;
  const bool ok = iconv(cd, &src, &src_left, &dst, &dst_left) != size_t(-1);
  iconv_close(cd);
  return ok ? std::string(out, size_t(dst - out)) : "<none>";
}

std::string utf8_of(uint32_t c) {
  if (c < 0x800) return {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
  return {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
}

TEST(Cp932Table, AgreesWithIconvOnEveryCharacterOfTheBasicPlane) {
  int held = 0;
  for (uint32_t c = 0x80; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    char bytes[2];
    const size_t n = dosrt::host::cp932_of(c, bytes);
    held += n > 0;
    ASSERT_EQ(n ? std::string(bytes, n) : "<none>", by_iconv(utf8_of(c))) << std::hex << c;
  }
  EXPECT_GT(held, 7000);
}

TEST(Cp932Table, TextsConvertAsIconvConvertsThem) {
  const std::string texts[] = {
      "plain ASCII \\ ~",
      "        w     強制組み込み\n",
      "ｱｲｳ half-width ¥ ‾ ①",  // single bytes, one-way mappings, NEC extensions
      "",
      // Malformed or outside CP932: the result is iconv's refusal.
      "\xC0\x80",          // overlong NUL
      "\xE0\x80\xAF",      // overlong "/"
      "\xED\xA0\x80",      // a surrogate
      "\xE3\x81",          // cut short
      "\x80 lone trail",
      "\xF0\x9F\x98\x80",  // outside the basic plane
      "a\xE3\x81\x82\xFF",
  };
  for (const std::string& text : texts) {
    std::string out;
    const bool ok = dosrt::host::utf8_to_cp932(text, &out);
    EXPECT_EQ(ok ? out : "<none>", by_iconv(text)) << text;
  }
}

}  // namespace
