// DOS date and time (functions 2Ah and 2Ch), local time.
#pragma once
#include <cstdint>

namespace dosrt::dos {

struct Date { uint16_t year; uint8_t month, day, weekday; };
struct Time { uint8_t hour, minute, second, hundredths; };

Date get_date();
Time get_time();

}  // namespace dosrt::dos
