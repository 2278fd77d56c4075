// Dates of the Gregorian calendar as day numbers, counted from 1970-01-01
// (a Thursday), for the clocks that add days to a date.
#pragma once
#include <cstdint>

namespace dosrt::base {

struct CivilDate {
  int64_t year;
  unsigned month, day;
};

inline int64_t days_from_civil(int64_t year, unsigned month, unsigned day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t of_era = year - era * 400;
  const int64_t of_year = (153 * (int64_t(month) + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t of_cycle = of_era * 365 + of_era / 4 - of_era / 100 + of_year;
  return era * 146097 + of_cycle - 719468;
}

inline CivilDate civil_from_days(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t of_cycle = days - era * 146097;
  const int64_t of_era = (of_cycle - of_cycle / 1460 + of_cycle / 36524 - of_cycle / 146096) / 365;
  const int64_t of_year = of_cycle - (365 * of_era + of_era / 4 - of_era / 100);
  const int64_t shifted = (5 * of_year + 2) / 153;  // months from March
  const unsigned day = unsigned(of_year - (153 * shifted + 2) / 5 + 1);
  const unsigned month = unsigned(shifted < 10 ? shifted + 3 : shifted - 9);
  return {of_era + era * 400 + (month <= 2), month, day};
}

// 0 = Sunday.
inline unsigned weekday_of_days(int64_t days) { return unsigned(((days + 4) % 7 + 7) % 7); }

}  // namespace dosrt::base
