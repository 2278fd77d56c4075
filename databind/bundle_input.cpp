#include "databind/bundle_input.h"

#include "databind/buffers.h"
#include "databind/diagnostic.h"
#include "databind/messages.h"
#include "dosrt/dos/streams.h"

namespace databind {

namespace dos = dosrt::dos;

CommandResult open_bundle_input(const char* path, RecordStream* in, LinkType* link) {
  *link = kLinkNone;
  *in = RecordStream();
  dos::File* f = dos::file_open(path, "rb");
  if (f == nullptr) return fail_because(file_not_found, path);
  use_stream_buffer(f, kLibraryBuffer);
  *in = RecordStream(f);
  BundleForm form = bundle_open(in);
  bundle_form(form);
  *link = bundle_form_link(form);
  if (*link == kLinkNone) {
    dos::file_close(f);
    *in = RecordStream();
  }
  return CommandResult::kDone;
}

void note_damaged_entry(const char* path, const bundle_entry* entry, const RecordStream* in) {
  note("%s: damaged entry \"%s\" near offset %lld: the file ends inside it", path, entry->name,
       static_cast<long long>(in->position()));
}

CommandResult close_bundle_input(const char* path, RecordStream* in, NextEntry next, const bundle_entry* entry,
                                 CommandResult result) {
  if (next == NextEntry::kDamaged) {
    note_damaged_entry(path, entry, in);
    result = CommandResult::kIncomplete;
  }
  dos::file_close(in->file());
  return result;
}

}  // namespace databind
