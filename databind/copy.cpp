#include "databind/copy.h"

#include <algorithm>
#include <cstring>

namespace databind {

namespace dos = dosrt::dos;

namespace {

constexpr size_t kCopyBlock = 256 * 1024;
char copy_buffer[kCopyBlock];

size_t read_record(void* source, void* data, size_t n) { return static_cast<RecordStream*>(source)->read(data, n); }

size_t read_handle(void* source, void* data, size_t n) {
  size_t got = 0;
  dos::read(*static_cast<uint16_t*>(source), data, n, &got);
  return got;
}

size_t write_stream(void* target, const void* data, size_t n) {
  return dos::file_write(data, 1, n, static_cast<dos::File*>(target));
}

size_t write_handle(void* target, const void* data, size_t n) {
  size_t put = 0;  // a full disk stores part of the bytes and reports the error
  dos::write(*static_cast<uint16_t*>(target), data, n, &put);
  return put;
}

// Multiples of every below n.
int64_t marks_below(int64_t n, uint32_t every) { return n <= 0 ? 0 : (n - 1) / every + 1; }

}  // namespace

ByteSource record_source(RecordStream* in) { return {read_record, in}; }
ByteSource handle_source(uint16_t* handle) { return {read_handle, handle}; }
ByteSink stream_sink(dos::File* out) { return {write_stream, out}; }
ByteSink handle_sink(uint16_t* handle) { return {write_handle, handle}; }

void show_marks(const ProgressMarks* marks, int64_t from, int64_t to) {
  if (marks == nullptr) return;
  int64_t count = marks_below(to, marks->every) - marks_below(from, marks->every);
  if (count > 0) marks->show(marks->mark, count);
}

CopyOutcome copy_bytes(ByteSource in, int64_t n, ByteSink sink, const ProgressMarks* marks, const void* head,
                       size_t head_size) {
  CopyOutcome outcome = {CopyEnd::kDone, 0, 0};
  size_t lead = std::min(head_size, kCopyBlock);  // bytes of head still to go before the contents
  if (lead > 0) std::memcpy(copy_buffer, head, lead);
  while (outcome.copied < n || lead > 0) {
    size_t want = size_t(std::min<int64_t>(n - outcome.copied, int64_t(kCopyBlock - lead)));
    size_t got = want == 0 ? 0 : in.read(in.source, copy_buffer + lead, want);
    outcome.read += int64_t(got);
    size_t put = lead + got == 0 ? 0 : sink.write(sink.target, copy_buffer, lead + got);
    if (put < lead) return {CopyEnd::kWriteFailed, outcome.copied, outcome.read};
    size_t contents = put - lead;
    lead = 0;
    show_marks(marks, outcome.copied, outcome.copied + int64_t(contents));
    outcome.copied += int64_t(contents);
    if (contents < got) return {CopyEnd::kWriteFailed, outcome.copied, outcome.read};
    if (got < want) return {CopyEnd::kReadShort, outcome.copied, outcome.read};
  }
  return outcome;
}

}  // namespace databind
