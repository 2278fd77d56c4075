// An FZ compressor for tests: literals, escaped escape bytes, and copies of
// up to 255 bytes from at most 256 bytes back (overlapping allowed).
#pragma once
#include <cstdint>
#include <string>

namespace kernel_test {

// The packed stream, escape byte first.
std::string fz_pack(const std::string& data, uint8_t escape);

}  // namespace kernel_test
