#include "databind/bundle_input.h"

#include "databind/buffers.h"
#include "databind/diagnostic.h"

namespace databind {

namespace dos = dosrt::dos;

CommandResult open_bundle_input(const char* path, BundleStream* in, LinkType* link) {
  *link = kLinkNone;
  *in = BundleStream{dos::file_open(path, "rb"), 0, 0};
  if (in->file == nullptr) return fail_because("ファイルが見つかりません.", path);
  use_stream_buffer(in->file, kLibraryBuffer);
  *link = bundle_open(in);
  if (*link == kLinkNone) {
    dos::file_close(in->file);
    in->file = nullptr;
  }
  return CommandResult::kDone;
}

void note_damaged_entry(const char* path, const bundle_entry* entry, const BundleStream* in) {
  note("%s: damaged entry \"%s\" near offset %lld: the file ends inside it", path, entry->name,
       static_cast<long long>(in->position));
}

CommandResult close_bundle_input(const char* path, BundleStream* in, NextEntry next, const bundle_entry* entry,
                                 CommandResult result) {
  if (next == NextEntry::kDamaged) {
    note_damaged_entry(path, entry, in);
    result = CommandResult::kIncomplete;
  }
  dos::file_close(in->file);
  return result;
}

}  // namespace databind
