#include "databind/bundle_input.h"

#include "databind/buffers.h"
#include "databind/diagnostic.h"
#include "dosrt/dos/console.h"
#include "dosrt/host/codepage.h"

namespace databind {

namespace dos = dosrt::dos;
using dosrt::host::cp932;

namespace {

// The line that names the form, or the format error.
void print_form(BundleForm form) {
  switch (form) {
    case BundleForm::kLibrary: dos::print("%s\n", cp932("DATABINDフォーマット level.2")); return;
    case BundleForm::kBound: dos::print("%s\n", cp932("EXEBINDフォーマット level.1")); return;
    case BundleForm::kBadBound: dos::print("%s\n", cp932("EXEBIND のフォーマットが違います。")); return;
    case BundleForm::kUnknown: dos::print("%s\n", cp932("フォーマットが違います。")); return;
  }
}

}  // namespace

CommandResult open_bundle_input(const char* path, RecordStream* in, LinkType* link) {
  *link = kLinkNone;
  *in = RecordStream();
  dos::File* f = dos::file_open(path, "rb");
  if (f == nullptr) return fail_because("ファイルが見つかりません.", path);
  use_stream_buffer(f, kLibraryBuffer);
  *in = RecordStream(f);
  BundleForm form = bundle_open(in);
  print_form(form);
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
