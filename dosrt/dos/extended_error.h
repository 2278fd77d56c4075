// The extended error of function 59h: the last error a DOS function reported,
// with the class, the suggested action and the locus DOS gives it.
//
// The record lives for the run (a program reads it right after the call
// that failed); a fresh run starts with no error.
#pragma once
#include <cstdint>

#include "dosrt/dos/errors.h"

namespace dosrt::dos {

struct ExtendedError {
  uint16_t code = kOk;
  uint8_t error_class = 0, action = 0, locus = 0;
};

// Every failure a DOS function reports goes through here.
void record_error(Error e);
ExtendedError last_error();
// The class, action and locus DOS gives an error code.
ExtendedError describe_error(Error e);
// For in-process tests.
void reset_last_error();

}  // namespace dosrt::dos
