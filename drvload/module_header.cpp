#include "drvload/module_header.h"

#include "drvload/guest_text.h"

uint16_t ModuleHeader::type() const { return dosrt::memory().read16(seg, module_header::kType); }

void ModuleHeader::id(char* out) const {
  if (read_guest_text({module_header::kId, seg}, out, module_header::kIdSize) != 0)
    out[module_header::kIdSize] = '\0';
}

uint16_t ModuleHeader::init_entry() const { return dosrt::memory().read16(seg, module_header::kInitEntry); }

uint16_t ModuleHeader::title() const { return dosrt::memory().read16(seg, module_header::kTitle); }
