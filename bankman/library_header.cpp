#include "bankman/library_header.h"

#include "bankman/fatal_end.h"
#include "bankman/format/lis_reader.h"
#include "bankman/messages.h"

namespace bankman {

void accept_library_header(RecordStream& library, const char* path) {
  LisVersion version;
  LisHeader header = lis_read_header(library, &version);
  if (header == LisHeader::kOk) return;
  refused_header(header, path, version);
  fatal_end();
}

}  // namespace bankman
