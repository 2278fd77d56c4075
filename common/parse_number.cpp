#include "common/parse_number.h"

#include <cstring>

#include "common/config_text.h"
#include "dosrt/base/characters.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digits before the suffix at end, right to left, with a weight that is
// multiplied by base per digit and kept in 16 bits.
uint16_t suffixed_value(const char* text, size_t end, unsigned base) {
  uint16_t value = 0, weight = 1;
  for (size_t i = end; i > 0 && weight != 0; --i) {
    char c = text[i - 1];
    unsigned digit = 0;
    if (is_digit(c)) digit = unsigned(c - '0');
    else if (base == 16 && c >= 'A' && c <= 'F') digit = unsigned(c - 'A' + 10);
    if (digit >= base) digit = 0;
    value = uint16_t(value + digit * weight);
    weight = uint16_t(weight * base);
  }
  return value;
}

bool is_c_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A sign and digits up to the first non-digit, modulo 65536.
uint16_t decimal_value(const char* text) {
  while (is_c_space(*text)) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  uint16_t value = 0;
  for (; is_digit(*text); ++text) value = uint16_t(value * 10u + unsigned(*text - '0'));
  return negative ? uint16_t(0u - value) : value;
}

}  // namespace

uint16_t parse_number(const char* text) {
  char work[kConfigTextMax + 1];
  clean_config_copy(text, work);
  for (char* p = work; *p; ++p) *p = dosrt::base::ascii_upper(*p);

  size_t len = std::strlen(work);
  if (len == 0) return 0;
  char last = work[len - 1];
  if (last == 'B') return suffixed_value(work, len - 1, 2);
  if (last == 'H') return suffixed_value(work, len - 1, 16);
  if (!is_digit(last)) return 0;
  return decimal_value(work);
}
