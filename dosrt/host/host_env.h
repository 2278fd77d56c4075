// Settings from the host environment.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace dosrt::host {

// The value of a host environment variable, or null when it is unset or empty.
inline const char* host_setting(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// The whole number that s spells in decimal digits, when it has nothing else
// and is at most max; a value too large to hold is refused, never wrapped.
inline std::optional<uint64_t> whole_number(const char* s, uint64_t max) {
  if (!*s) return std::nullopt;
  uint64_t n = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    const uint64_t digit = uint64_t(*s - '0');
    if (n > (max - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  if (*s) return std::nullopt;
  return n;
}

}  // namespace dosrt::host
