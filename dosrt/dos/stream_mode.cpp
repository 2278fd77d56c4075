#include "dosrt/dos/stream_mode.h"

#include "dosrt/dos/handles.h"

namespace dosrt::dos::stream {

bool parse_mode(const char* text, Mode* mode) {
  if (!text || (*text != 'r' && *text != 'w' && *text != 'a')) return false;
  mode->kind = *text;
  for (const char* p = text + 1; *p; ++p) {
    if (*p == '+') mode->plus = true;
    else if (*p == 'b') mode->binary = true;
    else if (*p != 't') return false;
  }
  return true;
}

Error open_for_mode(const char* path, const Mode& mode, uint16_t* handle) {
  switch (mode.kind) {
    case 'r': return open(path, mode.plus ? kReadWrite : kRead, handle);
    case 'w': return create(path, 0, handle);
    default: break;
  }
  Error err = open(path, mode.plus ? kReadWrite : kWrite, handle);
  return err == kFileNotFound ? create(path, 0, handle) : err;
}

}  // namespace dosrt::dos::stream
