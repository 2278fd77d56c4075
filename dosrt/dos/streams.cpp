// Buffered streams over DOS handles, as the C library's FILE: the table of
// open streams and the calls the programs make.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "dosrt/dos/handles.h"
#include "dosrt/dos/stream_core.h"
#include "dosrt/dos/stream_mode.h"

namespace dosrt::dos {

namespace {

using State = File::State;

constexpr size_t kDefaultBuffer = 4096;
constexpr int kStreams = 20;

// Never destroyed: termination closes the streams, even late in the exit.
std::unique_ptr<File>* const g_streams = new std::unique_ptr<File>[kStreams];

// The first free stream, or -1 when all are taken.
int free_slot() {
  for (int slot = 0; slot < kStreams; ++slot)
    if (!g_streams[slot]) return slot;
  return -1;
}

File* make_stream(int slot, uint16_t handle, const stream::Mode& m, int64_t handle_at) {
  auto f = std::make_unique<File>();
  f->handle = handle;
  f->handle_at = handle_at;
  f->readable = m.readable();
  f->writable = m.writable();
  f->append = m.kind == 'a';
  f->text = !m.binary;
  f->own_buffer = std::make_unique<uint8_t[]>(kDefaultBuffer);
  f->capacity = kDefaultBuffer;
  g_streams[slot] = std::move(f);
  return g_streams[slot].get();
}

}  // namespace

File* file_open(const char* path, const char* mode) {
  stream::Mode m;
  int slot = free_slot();
  if (!stream::parse_mode(mode, &m) || slot < 0) return nullptr;
  uint16_t handle;
  if (stream::open_for_mode(path, m, &handle) != kOk) return nullptr;
  return make_stream(slot, handle, m, 0);  // a handle opened just now stands at the start
}

File* file_adopt(uint16_t handle, const char* mode) {
  stream::Mode m;
  int slot = free_slot();
  if (stream::parse_mode(mode, &m) && slot >= 0) return make_stream(slot, handle, m, -1);
  close(handle);
  return nullptr;
}

int file_close(File* f) {
  if (!f) return -1;
  int result = file_flush(f);
  if (close(f->handle) != kOk) result = -1;
  for (int i = 0; i < kStreams; ++i)
    if (g_streams[i].get() == f) g_streams[i].reset();
  return result;
}

size_t file_read(void* buffer, size_t size, size_t count, File* f) {
  if (!f || size == 0 || count == 0) return 0;
  if (count > SIZE_MAX / size || !stream::begin_reading(f)) return 0;
  size_t got = stream::read_bytes(f, static_cast<uint8_t*>(buffer), size * count);
  return got / size;
}

size_t file_write(const void* buffer, size_t size, size_t count, File* f) {
  if (!f || size == 0 || count == 0) return 0;
  if (count > SIZE_MAX / size || !stream::begin_writing(f)) return 0;
  size_t taken = 0;
  stream::write_bytes(f, static_cast<const uint8_t*>(buffer), size * count, &taken);
  return taken / size;
}

int file_getc(File* f) {
  uint8_t c;
  return file_read(&c, 1, 1, f) == 1 ? c : -1;
}

int file_putc(int c, File* f) {
  uint8_t b = uint8_t(c);
  return file_write(&b, 1, 1, f) == 1 ? b : -1;
}

int file_puts(const char* s, File* f) {
  size_t n = std::strlen(s);
  return file_write(s, 1, n, f) == n ? 0 : -1;
}

int file_printf(File* f, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return -1;
  }
  std::string text(size_t(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  return file_write(text.data(), 1, size_t(n), f) == size_t(n) ? n : -1;
}

int file_flush(File* f) {
  if (!f) return -1;
  if (f->state == State::kWriting) {
    int r = stream::flush_writes(f);
    f->state = State::kIdle;
    return r;
  }
  stream::drop_reads(f);
  return 0;
}

namespace {

// A seek to a byte that the read buffer holds, or to the end of what it
// holds, moves inside the buffer: the bytes stay and the handle where it is,
// so a reader that skips a little or steps back reads nothing twice.  False
// when the target lies outside the buffer (or where the handle stands
// is not known); the stream is then as it was.
bool seek_in_buffer(File* f, int64_t offset, int whence) {
  if (f->state != State::kReading || whence == kSeekEnd || f->handle_at < 0) return false;
  const int64_t handle_at = f->handle_at;
  const int64_t start = handle_at - int64_t(f->filled);
  const int64_t target = whence == kSeekCur ? handle_at - int64_t(f->filled - f->next) + offset : offset;
  if (target < start || target > handle_at) return false;
  f->next = size_t(target - start);
  f->at_end = false;
  return true;
}

}  // namespace

int file_seek(File* f, int64_t offset, int whence) {
  if (!f || whence < 0 || whence > 2) return -1;
  if (seek_in_buffer(f, offset, whence)) return 0;
  int64_t target = offset;
  if (whence == kSeekCur) {
    int64_t here;
    if (!stream::logical_position(f, &here)) return -1;
    target += here;
  }
  if (file_flush(f) != 0) return -1;
  if (whence == kSeekEnd) {
    // As the C library's: a target before the start fails and moves nothing.
    int64_t length;
    if (handle_length(f->handle, &length) != kOk) return -1;
    target += length;
  }
  if (target < 0) return -1;
  int64_t position;
  if (seek(f->handle, target, kSeekSet, &position) != kOk) {
    f->handle_at = -1;
    return -1;
  }
  f->handle_at = position;
  f->at_end = false;
  return 0;
}

int64_t file_tell(File* f) {
  int64_t position;
  return f && stream::logical_position(f, &position) ? position : -1;
}

int64_t file_length(File* f) {
  if (!f) return -1;
  if (f->state == State::kWriting && stream::flush_writes(f) != 0) return -1;
  int64_t length;
  return handle_length(f->handle, &length) == kOk ? length : -1;
}

int file_error(File* f) { return f && f->failed ? 1 : 0; }
uint16_t file_handle(File* f) { return f->handle; }
int file_eof(File* f) { return f && f->at_end ? 1 : 0; }

void close_all_streams() {
  for (int i = 0; i < kStreams; ++i)
    if (g_streams[i]) file_close(g_streams[i].get());
}

}  // namespace dosrt::dos
