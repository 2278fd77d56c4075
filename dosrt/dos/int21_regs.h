// What every interrupt 21h service shares: the carry/AX rule and the
// registers that point into guest memory.
#pragma once
#include <string>

#include "dosrt/base/memory.h"
#include "dosrt/base/regs.h"
#include "dosrt/dos/errors.h"
#include "dosrt/dos/extended_error.h"

namespace dosrt::dos::int21 {

// The longest path a caller may pass, without its terminating NUL.
inline constexpr size_t kMaxPath = 255;

// A service that reports through the carry clears it on success...
inline void succeed(base::Regs& r) { r.set_carry(false); }
// ... and sets it on failure, with the error code in AX; function 59h then
// tells more of it.
inline void fail(base::Regs& r, Error e) {
  record_error(e);
  r.ax = e;
  r.set_carry(true);
}
inline void finish(base::Regs& r, Error e) {
  if (e == kOk) succeed(r);
  else fail(r, e);
}

inline base::FarPtr ds_dx(const base::Regs& r) { return {r.dx, r.ds}; }

// The NUL-terminated path at p; false when it has no end within kMaxPath.
inline bool guest_path(base::FarPtr p, std::string& path) {
  path = base::memory().read_string(p, kMaxPath + 1);
  return path.size() <= kMaxPath;
}

}  // namespace dosrt::dos::int21
