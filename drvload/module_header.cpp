#include "drvload/module_header.h"

#include <cstdio>

#include "drvload/guest_text.h"

uint16_t ModuleHeader::type() const { return dosrt::memory().read16(seg, module_header::kType); }

void ModuleHeader::id(char* out) const {
  if (read_guest_text({module_header::kId, seg}, out, module_header::kIdSize) != 0)
    out[module_header::kIdSize] = '\0';
}

uint16_t ModuleHeader::init_entry() const { return dosrt::memory().read16(seg, module_header::kInitEntry); }

uint16_t ModuleHeader::title() const { return dosrt::memory().read16(seg, module_header::kTitle); }

int ModuleHeader::check_image(uint16_t file_size, char* why, size_t why_size) const {
  const unsigned end = module_header::kImage + file_size;  // one past the image
  if (end < module_header::kHeaderEnd) {
    std::snprintf(why, why_size, "its %u bytes are too few for the module header", unsigned(file_size));
    return -1;
  }
  const struct {
    const char* name;
    uint16_t offset;
  } fields[] = {{"init entry", init_entry()}, {"title", title()}};
  for (const auto& field : fields) {
    if (field.offset >= module_header::kImage && field.offset < end) continue;
    std::snprintf(why, why_size, "its %s offset %04Xh lies outside its image (%04Xh to %04Xh)", field.name,
                  unsigned(field.offset), unsigned(module_header::kImage), end - 1);
    return -1;
  }
  return 0;
}
