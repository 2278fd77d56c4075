// The loader's side of the resident kernel: the client library, version 0.99.
#pragma once
#include "kernel/qorvzn.h"

namespace drvload {

using qorvzn99::kernel_find_driver;
using qorvzn99::kernel_init;
using qorvzn99::kernel_keep_block;
using qorvzn99::kernel_register_driver;

}  // namespace drvload
