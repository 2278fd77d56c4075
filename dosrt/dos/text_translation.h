// DOS text on the byte level: line feeds written as CR LF, carriage returns
// dropped on reading, the bytes a line reader must stop at.
#pragma once
#include <cstddef>
#include <cstdint>

namespace dosrt::dos::text {

// Ends DOS text on reading.
inline constexpr uint8_t kCtrlZ = 0x1A;

// Writes n bytes to out, each line feed as CR LF; out has room for 2 n
// bytes.  Returns the bytes written.
size_t expand_line_feeds(uint8_t* out, const uint8_t* bytes, size_t n);
// Copies n bytes to out without their carriage returns (out may be in itself);
// returns the bytes copied.
size_t drop_carriage_returns(uint8_t* out, const uint8_t* in, size_t n);
// The bytes at p (n of them) before the first one that a line reader must
// look at: a line feed, and in text mode a carriage return or Ctrl-Z.
size_t plain_run(const uint8_t* p, size_t n, bool text);

}  // namespace dosrt::dos::text
