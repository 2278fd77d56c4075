// Settings from the host environment.
#pragma once
#include <cstdlib>

namespace dosrt::host {

// The value of a host environment variable, or null when it is unset or empty.
inline const char* host_setting(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace dosrt::host
