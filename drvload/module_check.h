// Whether a loaded file can be a driver module at all.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dosrt/base/module_header.h"

namespace drvload {

// A driver module holds its whole header, and its init entry and title lie
// inside its own image (offsets 100h up to 100h + file_size).  Returns 0 for
// such a module, else -1 with the reason in why (why_size bytes) and, when
// asked, the image offset of what does not fit in *where: the end of the
// image for a header cut short, else the field that points outside.
int check_module_image(const dosrt::base::ModuleHeader& header, uint16_t file_size, char* why, size_t why_size,
                       unsigned* where = nullptr);

}  // namespace drvload
