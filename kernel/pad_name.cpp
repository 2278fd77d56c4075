#include "kernel/pad_name.h"

#include <cstring>

namespace qorvzn {

void kernel_pad_name(char* dest, const char* name) {
  std::memset(dest, ' ', 15);
  dest[15] = '\0';
  size_t n = strnlen(name, kPadAreaSize - 1);
  std::memcpy(dest, name, n);
}

}  // namespace qorvzn
