#include "dosrt/dos/file_time.h"

#include <ctime>

namespace dosrt::dos {

void pack_date_time(int64_t mtime, uint16_t* date, uint16_t* time) {
  time_t t = time_t(mtime);
  struct tm local {};
  localtime_r(&t, &local);
  int year = local.tm_year + 1900;
  if (year < 1980) {
    *date = (1 << 5) | 1;
    *time = 0;
    return;
  }
  if (year > 2107) {
    *date = uint16_t((127 << 9) | (12 << 5) | 31);
    *time = uint16_t((23 << 11) | (59 << 5) | 29);
    return;
  }
  int second = local.tm_sec > 59 ? 59 : local.tm_sec;
  *date = uint16_t(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  *time = uint16_t((local.tm_hour << 11) | (local.tm_min << 5) | (second / 2));
}

int64_t unpack_date_time(uint16_t date, uint16_t time) {
  struct tm local {};
  local.tm_year = 80 + (date >> 9);
  local.tm_mon = ((date >> 5) & 0x0F) - 1;
  local.tm_mday = date & 0x1F;
  local.tm_hour = time >> 11;
  local.tm_min = (time >> 5) & 0x3F;
  local.tm_sec = (time & 0x1F) * 2;
  local.tm_isdst = -1;
  return int64_t(mktime(&local));
}

}  // namespace dosrt::dos
