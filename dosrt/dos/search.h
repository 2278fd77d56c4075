// The DOS directory search (4Eh, 4Fh) for the programs.  Patterns are DOS
// paths in CP932.
#pragma once
#include <cstdint>

#include "dosrt/dos/errors.h"
#include "dosrt/dos/handles.h"

namespace dosrt::dos {

struct FindData {
  uint8_t attribute;
  uint16_t time;
  uint16_t date;
  int32_t size;
  char name[13];
  uint32_t search_id;  // the runtime's own
  uint32_t index;
  FileId file;         // the runtime's own: the host file found (links followed)
};
// Normal files match whatever attributes are asked for, as on DOS; hidden
// and system files and folders (with "." and ".." below a drive's root) only
// when their bits are asked for; a search for the volume label alone
// (kVolume) finds nothing, since a host drive has none.  Names come in DOS's
// upper case, sorted.  No match is kFileNotFound for a name without
// wildcards, else kNoMoreFiles.
Error find_first(const char* pattern, uint8_t attributes, FindData* data);
Error find_next(FindData* data);

}  // namespace dosrt::dos
