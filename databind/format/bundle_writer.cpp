#include "databind/format/bundle_writer.h"

namespace databind {

namespace {

int write_all(ByteSink out, const void* bytes, size_t n) { return out.write(out.target, bytes, n) == n ? 0 : -1; }

}  // namespace

int bundle_write_magic(ByteSink out) { return write_all(out, kBundleMagic, sizeof kBundleMagic); }

int bundle_write_end(ByteSink out) { return write_all(out, &kEndMarker, 1); }

EntryWrite bundle_write_entry(ByteSink out, const bundle_entry* entry, ByteSource in, const ProgressMarks* marks) {
  uint8_t head[1 + bundle_field::kHeaderSize];
  head[0] = kEntryMarker;
  bundle_entry_pack(entry, head + 1);
  CopyOutcome copied = copy_bytes(in, entry->size, out, marks, head, sizeof head);
  if (copied.end == CopyEnd::kWriteFailed) return EntryWrite::kDiskFull;
  if (copied.end == CopyEnd::kReadShort) return EntryWrite::kInputShort;
  return EntryWrite::kWritten;
}

}  // namespace databind
