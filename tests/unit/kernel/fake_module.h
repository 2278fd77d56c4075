// Driver modules for tests: a block that carries only the header fields the
// kernel reads, registered through service 00h.
#pragma once
#include <cstdint>
#include <string>

namespace kernel_test {

struct FakeModule {
  std::string id;  // up to 16 bytes; 16 leaves the ID field without a NUL
  uint16_t type = 0;
  uint8_t major = 1;
  uint8_t minor = 0;
  uint8_t channels = 0;
};

// Takes a block for the module (first fit), writes its header fields and
// makes the block its own owner.  Returns its segment, 0 when memory is short.
uint16_t place_module(const FakeModule& m);

// Places the module and registers it with the kernel; the AX of service 00h.
int register_module(const FakeModule& m, uint16_t* segment = nullptr);

// Parses "ID:type:major:minor:channels" (type in hexadecimal; the ID may hold
// colons, the other fields are taken from the right).  False when malformed.
bool parse_module(const std::string& text, FakeModule* out);

}  // namespace kernel_test
