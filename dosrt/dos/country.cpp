#include "dosrt/dos/country.h"

#include <cstring>

#include "dosrt/machine/dos_tables.h"

namespace dosrt::dos {

namespace {

struct Country {
  uint16_t code, code_page;
  uint16_t date_format;  // 0 month-day-year, 1 day-month-year, 2 year-month-day
  char currency[5];
  char thousands, decimal, date_separator, time_separator;
  uint8_t currency_format;  // bit 0: the symbol follows, bit 1: a blank between
  uint8_t currency_digits;
  uint8_t time_format;  // bit 0: 24 hours
  char list_separator;
};

constexpr Country kCountries[] = {
    {kCountryJapan, machine::kSystemCodePage, 2, "\\", ',', '.', '-', ':', 0, 0, 1, ','},
    {kCountryUsa, kCodePage437, 0, "$", ',', '.', '-', ':', 0, 2, 0, ','},
};

const Country* find_country(uint16_t code) {
  for (const Country& c : kCountries)
    if (c.code == code) return &c;
  return nullptr;
}

// Code page 437's letters above 7Fh in upper case: the accented small letters
// become their capitals where the page has one, else the plain letter.
// clang-format off
constexpr uint8_t kUpper437[128] = {
    0x80, 0x9A, 0x90, 0x41, 0x8E, 0x41, 0x8F, 0x80, 0x45, 0x45, 0x45, 0x49, 0x49, 0x49, 0x8E, 0x8F,
    0x90, 0x92, 0x92, 0x4F, 0x99, 0x4F, 0x55, 0x55, 0x59, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
    0x41, 0x49, 0x4F, 0x55, 0xA5, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF,
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};
// clang-format on

// Offsets of the 34-byte country data.
enum InfoField : uint8_t {
  kDateFormat = 0x00,
  kCurrency = 0x02,
  kThousands = 0x07,
  kDecimal = 0x09,
  kDateSeparator = 0x0B,
  kTimeSeparator = 0x0D,
  kCurrencyFormat = 0x0F,
  kCurrencyDigits = 0x10,
  kTimeFormat = 0x11,
  kCaseMap = 0x12,
  kListSeparator = 0x16,
};

CountryInfo layout(const Country& c) {
  CountryInfo info{};
  info[kDateFormat] = uint8_t(c.date_format);
  info[kDateFormat + 1] = uint8_t(c.date_format >> 8);
  std::memcpy(&info[kCurrency], c.currency, std::strlen(c.currency));
  info[kThousands] = uint8_t(c.thousands);
  info[kDecimal] = uint8_t(c.decimal);
  info[kDateSeparator] = uint8_t(c.date_separator);
  info[kTimeSeparator] = uint8_t(c.time_separator);
  info[kCurrencyFormat] = c.currency_format;
  info[kCurrencyDigits] = c.currency_digits;
  info[kTimeFormat] = c.time_format;
  const base::FarPtr routine = machine::case_map_routine();
  info[kCaseMap] = uint8_t(routine.off);
  info[kCaseMap + 1] = uint8_t(routine.off >> 8);
  info[kCaseMap + 2] = uint8_t(routine.seg);
  info[kCaseMap + 3] = uint8_t(routine.seg >> 8);
  info[kListSeparator] = uint8_t(c.list_separator);
  return info;
}

}  // namespace

uint16_t current_country() { return machine::active_code_page() == kCodePage437 ? kCountryUsa : kCountryJapan; }

Error country_info(uint16_t country, uint16_t* code, CountryInfo* info) {
  const Country* c = find_country(country ? country : current_country());
  if (!c) return kFileNotFound;
  *code = c->code;
  *info = layout(*c);
  return kOk;
}

bool known_code_page(uint16_t code_page) { return code_page == machine::kSystemCodePage || code_page == kCodePage437; }

uint8_t upper_case(uint16_t code_page, uint8_t c) {
  if (c < 0x80) return c;
  return code_page == kCodePage437 ? kUpper437[c - 0x80] : c;
}

void map_case(base::Regs& r) { r.set_al(upper_case(machine::active_code_page(), r.al())); }

}  // namespace dosrt::dos
