#include "tuneconv/line_reader.h"

bool read_line(char* buffer, dosrt::dos::File* f) {
  return dosrt::dos::file_gets(buffer, kLineBufferSize, f) != nullptr;
}
