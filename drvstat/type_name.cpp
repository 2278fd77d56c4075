#include "drvstat/type_name.h"

#include "dosrt/base/module_header.h"

namespace drvstat {

const char* driver_type_name(int type) {
  switch (type) {
    case dosrt::base::kSoundDriver: return "NORMAL  ";
    case dosrt::base::kTimerDriver: return "TIMER   ";
    case dosrt::base::kOtherDriver: return "ETC     ";
    default: return "??????? ";
  }
}

}  // namespace drvstat
