#include "dosrt/dos/clock.h"

#include <ctime>

namespace dosrt::dos {

namespace {

struct Now {
  struct tm local;
  long nanoseconds;
};

Now now() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  Now n{};
  localtime_r(&ts.tv_sec, &n.local);
  n.nanoseconds = ts.tv_nsec;
  return n;
}

}  // namespace

Date get_date() {
  Now n = now();
  return {uint16_t(n.local.tm_year + 1900), uint8_t(n.local.tm_mon + 1), uint8_t(n.local.tm_mday),
          uint8_t(n.local.tm_wday)};
}

Time get_time() {
  Now n = now();
  return {uint8_t(n.local.tm_hour), uint8_t(n.local.tm_min), uint8_t(n.local.tm_sec > 59 ? 59 : n.local.tm_sec),
          uint8_t(n.nanoseconds / 10000000)};
}

}  // namespace dosrt::dos
