// The host's local date and time, as DOS and the BIOS clock report them.
//
// DOSRT_CLOCK fixes the clock, so that a test sees a known date and time:
// "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD HH:MM:SS.CC" (hundredths), a local
// time from 1980 to 2099.  A value of another form ends the run with a
// message and status 255.
#pragma once
#include <cstdint>

namespace dosrt::host {

struct Date { uint16_t year; uint8_t month, day, weekday; };  // weekday 0 = Sunday
struct Time { uint8_t hour, minute, second, hundredths; };

Date get_date();
Time get_time();

}  // namespace dosrt::host
