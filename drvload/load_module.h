// Reading a driver module file into a fresh module block.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"

namespace drvload {

// The loaded module, for the installation.
struct LoadedModule {
  dosrt::base::FarPtr block;  // the module block; the file starts at offset 100h
  uint16_t segment;
  uint16_t file_size;
};

// Left by load_module for install_module, as the DOS program hands it on;
// load_module is its one writer.
extern LoadedModule loaded_module;

// Opens the module file (searching PATH when needed), reports on the
// "loading..." line, and reads it into a block of file size + 256 bytes from
// the top of memory.  Returns 0, or -1 when the file cannot be found or
// opened or is no driver module (each reported).  Does not return when the block cannot be had: the run ends with
// the memory message and status 255.
int load_module(const char* resolved_name);

}  // namespace drvload
