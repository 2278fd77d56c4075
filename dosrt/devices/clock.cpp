#include "dosrt/devices/clock.h"

#include <string>

#include "dosrt/base/fatal.h"
#include "dosrt/host/host_env.h"

namespace dosrt::devices {

namespace {
using Wide = unsigned __int128;

uint64_t saturated(Wide v) { return v > UINT64_MAX ? UINT64_MAX : uint64_t(v); }
}  // namespace

uint64_t Clock::cycles_at(Time t, Frequency f) const {
  return saturated(Wide(t) * f.numerator / (Wide(rate_) * f.denominator));
}

Time Clock::time_of_cycle(uint64_t n, Frequency f) const {
  const Wide per = Wide(f.numerator);
  return saturated((Wide(n) * rate_ * f.denominator + per - 1) / per);
}

uint64_t configured_rate() {
  static const uint64_t rate = [] {
    const char* s = host::host_setting("DOSRT_SPEED");
    if (!s) return kNominalRate;
    const auto n = host::whole_number(s, kMaxRate);
    if (!n || *n < kMinRate)
      base::fatal(std::string("DOSRT_SPEED is not a number of instructions per second: ") + s +
                  " (give a whole number from " + std::to_string(kMinRate) + " to " + std::to_string(kMaxRate) + ")");
    return *n;
  }();
  return rate;
}

}  // namespace dosrt::devices
