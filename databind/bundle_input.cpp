#include "databind/bundle_input.h"

#include "databind/buffers.h"
#include "databind/bundle_reader.h"
#include "databind/commands.h"
#include "databind/diagnostic.h"

namespace dos = dosrt::dos;

CommandResult open_bundle_input(const char* path, dos::File** in, LinkType* link) {
  *link = kLinkNone;
  *in = dos::file_open(path, "rb");
  if (*in == nullptr) return fail("ファイルが見つかりません.");
  use_stream_buffer(*in, kLibraryBuffer);
  *link = bundle_open(*in);
  if (*link == kLinkNone) {
    dos::file_close(*in);
    *in = nullptr;
  }
  return kCommandDone;
}

void note_damaged_entry(const char* path, const bundle_entry* entry, dos::File* in) {
  note("%s: damaged entry \"%s\" near offset %lld: the file ends inside it", path, entry->name,
       static_cast<long long>(dos::file_tell(in)));
}
