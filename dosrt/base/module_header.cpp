#include "dosrt/base/module_header.h"

#include "dosrt/base/memory.h"

namespace dosrt::base {

uint16_t ModuleHeader::type() const { return memory().read16(seg, module_header::kType); }

void ModuleHeader::id(char* out) const {
  uint16_t i = 0;
  for (; i < module_header::kIdSize; ++i) {
    out[i] = char(memory().read8(seg, uint16_t(module_header::kId + i)));
    if (out[i] == '\0') return;
  }
  out[i] = '\0';
}

uint16_t ModuleHeader::init_entry() const { return memory().read16(seg, module_header::kInitEntry); }
uint8_t ModuleHeader::minor() const { return memory().read8(seg, module_header::kMinor); }
uint8_t ModuleHeader::major() const { return memory().read8(seg, module_header::kMajor); }
uint8_t ModuleHeader::channels() const { return memory().read8(seg, module_header::kChannels); }
uint16_t ModuleHeader::title() const { return memory().read16(seg, module_header::kTitle); }

}  // namespace dosrt::base
