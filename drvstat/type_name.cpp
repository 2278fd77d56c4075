#include "drvstat/type_name.h"

#include "dosrt/base/module_header.h"

namespace drvstat {

const char* driver_type_name(int type) {
  switch (type) {
    case dosrt::kSoundDriver: return "NORMAL  ";
    case dosrt::kTimerDriver: return "TIMER   ";
    case dosrt::kOtherDriver: return "ETC     ";
    default: return "??????? ";
  }
}

}  // namespace drvstat
