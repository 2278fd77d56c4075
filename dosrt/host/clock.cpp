#include "dosrt/host/clock.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "dosrt/base/calendar.h"
#include "dosrt/base/fatal.h"

namespace dosrt::host {

namespace {

struct Now {
  Date date;
  Time time;
};

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The number of the digits at s[at, at + n), or -1 when one is no digit.
int digits(const char* s, size_t at, size_t n) {
  int value = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    value = value * 10 + (s[i] - '0');
  }
  return value;
}

// "YYYY-MM-DD HH:MM:SS" with an optional ".CC".
bool parse_fixed(const char* s, Now* now) {
  static constexpr char kShape[] = "0000-00-00 00:00:00.00";
  const size_t length = std::strlen(s);
  if (length != 19 && length != 22) return false;
  for (size_t i = 0; i < length; ++i)
    if (kShape[i] != '0' && s[i] != kShape[i]) return false;
  const int year = digits(s, 0, 4), month = digits(s, 5, 2), day = digits(s, 8, 2);
  const int hour = digits(s, 11, 2), minute = digits(s, 14, 2), second = digits(s, 17, 2);
  const int hundredths = length == 22 ? digits(s, 20, 2) : 0;
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || hundredths < 0)
    return false;
  const int weekday = int(base::weekday_of_days(base::days_from_civil(year, unsigned(month), unsigned(day))));
  now->date = {uint16_t(year), uint8_t(month), uint8_t(day), uint8_t(weekday)};
  now->time = {uint8_t(hour), uint8_t(minute), uint8_t(second), uint8_t(hundredths)};
  return true;
}

Now now() {
  Now n{};
  if (const char* fixed = std::getenv("DOSRT_CLOCK"); fixed && *fixed) {
    if (!parse_fixed(fixed, &n))
      base::fatal(std::string("DOSRT_CLOCK is not a date and time (YYYY-MM-DD HH:MM:SS[.CC]): ") + fixed);
    return n;
  }
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm local {};
  localtime_r(&ts.tv_sec, &local);
  n.date = {uint16_t(local.tm_year + 1900), uint8_t(local.tm_mon + 1), uint8_t(local.tm_mday),
            uint8_t(local.tm_wday)};
  n.time = {uint8_t(local.tm_hour), uint8_t(local.tm_min), uint8_t(local.tm_sec > 59 ? 59 : local.tm_sec),
            uint8_t(ts.tv_nsec / 10000000)};
  return n;
}

}  // namespace

Date get_date() { return now().date; }

Time get_time() { return now().time; }

}  // namespace dosrt::host
