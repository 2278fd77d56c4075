// Code page 932 at the host boundary.
#pragma once

namespace dosrt::host {

// A message text written as a UTF-8 literal, as CP932 bytes.  Converted once;
// the pointer stays valid for the life of the process.
const char* cp932(const char* utf8);

}  // namespace dosrt::host
