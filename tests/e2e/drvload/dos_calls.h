// The doscalls driver (tests/fixtures/drivers/doscalls.asm): a list of
// interrupt 21h calls written to CALLS.DAT, made by the driver's init under
// the loader, and what each call gave back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace dos_calls {

enum Flags : uint8_t {
  kDsDx = 0x01,   // DS:DX at the text
  kEsDi = 0x02,   // ES:DI at the second text
  kSaved = 0x04,  // BX the handle kept by an earlier call
  kFound = 0x08,  // report the disk transfer area's entry
  kKeep = 0x10,   // keep AX as the handle
  kRead = 0x20,   // DS:DX at the read buffer; report what was read
};

struct Call {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  uint8_t flags = 0;
  std::string text, second;
};

// What a call gave back.
struct Reply {
  uint8_t ah = 0;
  bool carry = false;
  uint16_t ax = 0, cx = 0, dx = 0;
  std::string extra;  // " NAME.EXT 20 00000005" after a search, " [bytes]" after a read
};

// Calls that take a path at DS:DX, CX as given.
inline Call handle_call(uint16_t ax, uint16_t bx) { return {ax, bx, 0, 0, 0, "", ""}; }
inline Call at(uint16_t ax, const std::string& path, uint16_t cx = 0) { return {ax, 0, cx, 0, kDsDx, path, ""}; }
// An open (3Dh) or create (3Ch) whose handle later calls use.
inline Call open(const std::string& path, uint8_t mode = 2) { return {uint16_t(0x3D00 | mode), 0, 0, 0, kDsDx | kKeep, path, ""}; }
inline Call create(const std::string& path, uint16_t attribute = 0) {
  return {0x3C00, 0, attribute, 0, kDsDx | kKeep, path, ""};
}
// Calls on the kept handle.
inline Call on_handle(uint16_t ax) { return {ax, 0, 0, 0, kSaved, "", ""}; }
inline Call read_handle(uint16_t n) { return {0x3F00, 0, n, 0, kSaved | kRead, "", ""}; }
inline Call write_handle(const std::string& bytes) {
  return {0x4000, 0, uint16_t(bytes.size()), 0, kSaved | kDsDx, bytes, ""};
}
inline Call find_first(const std::string& pattern, uint16_t attributes) {
  return {0x4E00, 0, attributes, 0, kDsDx | kFound, pattern, ""};
}
inline Call find_next() { return {0x4F00, 0, 0, 0, kFound, "", ""}; }

// The list as the driver reads it.
std::string script(const std::vector<Call>& calls);

// Writes CALLS.DAT into folder (relative to the scratch folder) and the
// driver beside it, runs the loader there on a machine of its own with the
// kernel resident, and gives one reply a call; the result holds the run's
// whole output.
std::vector<Reply> run(const e2e::Scratch& s, const std::vector<Call>& calls, const e2e::Options& options,
                       const std::string& folder = "", e2e::Result* result = nullptr);

}  // namespace dos_calls
