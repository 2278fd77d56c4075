#include "dosrt/machine/image_format.h"

#include <cstring>

#include "dosrt/base/memory.h"
#include "dosrt/machine/layout.h"
#include "dosrt/machine/mcb.h"

namespace dosrt::machine::image_format {

namespace {
void put16(std::string& s, size_t at, uint16_t v) {
  s[at] = char(v & 0xFF);
  s[at + 1] = char(v >> 8);
}
uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t get32(const uint8_t* p) { return get16(p) | (uint32_t(get16(p + 2)) << 16); }
}  // namespace

std::string header() {
  std::string h(kHeaderSize, '\0');
  std::memcpy(h.data(), kMagic, sizeof kMagic);
  put16(h, 8, kVersion);
  put16(h, 10, kHeaderSize);
  put16(h, 12, uint16_t(base::kMemorySize & 0xFFFF));
  put16(h, 14, uint16_t(base::kMemorySize >> 16));
  return h;
}

std::string header_fault(const uint8_t* bytes) {
  if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return "not a machine image (wrong header)";
  if (get16(bytes + 8) != kVersion) return "image format version " + std::to_string(get16(bytes + 8)) + " is not 1";
  if (get16(bytes + 10) != kHeaderSize || get32(bytes + 12) != base::kMemorySize) return "wrong header or memory size";
  return "";
}

std::string machine_fault() {
  if (!layout::RuntimeVars{}.has_magic()) return "the runtime's variables are missing";
  uint16_t first = first_mcb_seg(), top = memory_top_seg();
  if (first < layout::kFirstMcbSeg || top > layout::kConventionalTop || first >= top)
    return "memory bounds out of range";
  uint16_t where = 0;
  ChainFault fault = check_chain(&where);
  return fault == ChainFault::kOk ? "" : describe_chain_fault(fault, where);
}

}  // namespace dosrt::machine::image_format
