// The 8-column name of a driver type word.
#pragma once

namespace drvstat {

// "NORMAL  ", "TIMER   ", "ETC     ", or "??????? " for any other value.
const char* driver_type_name(int type);

}  // namespace drvstat
