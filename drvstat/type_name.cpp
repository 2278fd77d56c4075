#include "drvstat/type_name.h"

const char* driver_type_name(int type) {
  switch (type) {
    case 0x0000: return "NORMAL  ";
    case 0x1000: return "TIMER   ";
    case 0x2000: return "ETC     ";
    default: return "??????? ";
  }
}
