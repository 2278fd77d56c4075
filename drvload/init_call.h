// The far call of a module's init entry, with interrupt 51h served around it.
#pragma once
#include <cstdint>

#include "dosrt/base/module_header.h"

namespace drvload {

// Points interrupt 51h at the loader's handler, prints the module's title
// through function 09h, calls the init entry far with CS = DS = ES = the
// module segment on the loader's stack, gives interrupt 51h back its old
// vector and returns AX, the init result.
uint16_t run_init_entry(const dosrt::base::ModuleHeader& header);

}  // namespace drvload
