#include "drvload/module_check.h"

#include <cstdio>

namespace drvload {

namespace module_header = dosrt::base::module_header;

int check_module_image(const dosrt::base::ModuleHeader& header, uint16_t file_size, char* why, size_t why_size,
                       unsigned* where) {
  const unsigned end = module_header::kImage + file_size;  // one past the image
  if (end < module_header::kHeaderEnd) {
    if (where) *where = end;
    std::snprintf(why, why_size, "its %u bytes are too few for the module header", unsigned(file_size));
    return -1;
  }
  const struct {
    const char* name;
    uint16_t offset;
    unsigned field;
  } fields[] = {{"init entry", header.init_entry(), module_header::kInitEntry},
                {"title", header.title(), module_header::kTitle}};
  for (const auto& field : fields) {
    if (field.offset >= module_header::kImage && field.offset < end) continue;
    if (where) *where = field.field;
    std::snprintf(why, why_size, "its %s offset %04Xh lies outside its image (%04Xh to %04Xh)", field.name,
                  unsigned(field.offset), unsigned(module_header::kImage), end - 1);
    return -1;
  }
  return 0;
}

}  // namespace drvload
