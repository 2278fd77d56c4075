// A file's date and time as DOS packs them: the date's year from 1980 in
// bits 9-15, month 5-8, day 0-4; the time's hours in bits 11-15, minutes
// 5-10 and seconds in two-second steps 0-4.  Local time.
#pragma once
#include <cstdint>

namespace dosrt::dos {

// Dates before 1980 become 1980-01-01 00:00:00, dates after 2107 its last
// moment.
void pack_date_time(int64_t mtime, uint16_t* date, uint16_t* time);
// The moment a packed date and time stand for; fields out of their range
// (month 13, say) carry into the next one, as the C library counts.
int64_t unpack_date_time(uint16_t date, uint16_t time);

}  // namespace dosrt::dos
