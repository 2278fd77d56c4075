// DOS date and time (functions 2Ah and 2Ch): the host's local time.
#pragma once
#include "dosrt/host/clock.h"

namespace dosrt::dos {

using host::Date;
using host::get_date;
using host::get_time;
using host::Time;

}  // namespace dosrt::dos
