#include "tuneconv/format/line_reader.h"

namespace tuneconv {

size_t read_line(char* buffer, dosrt::dos::File* f) {
  return dosrt::dos::file_gets_counted(buffer, kLineBufferSize, f);
}

}  // namespace tuneconv
