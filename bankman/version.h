// The manager's own version: the banner and every library header it writes
// carry the same three values.
#pragma once

namespace bankman {

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline constexpr char kRevision = ' ';

// The maker's credit, printed under the banner and written into library headers.
inline constexpr const char* kCredit = "Rebuilt for the dosrt machine, 2026";

}  // namespace bankman
