// Buffered streams over DOS handles, as the C library's FILE.
#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "dosrt/dos/files.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dosrt::dos {

namespace {

constexpr size_t kDefaultBuffer = 4096;
constexpr int kStreams = 20;
constexpr uint8_t kCtrlZ = 0x1A;

enum class State : uint8_t { kIdle, kReading, kWriting };

}  // namespace

struct File {
  uint16_t handle = 0;
  bool readable = false, writable = false, append = false, text = false;
  uint8_t* buffer = nullptr;
  size_t capacity = 0;
  std::unique_ptr<uint8_t[]> own_buffer;
  // Reading: buffer[next, filled) is read from the file but not yet handed
  // out.  Writing: buffer[0, filled) waits to be written.
  size_t next = 0, filled = 0;
  State state = State::kIdle;
  bool at_end = false, failed = false;
};

namespace {

// Never destroyed: termination closes the streams, even late in the exit.
std::unique_ptr<File>* const g_streams = new std::unique_ptr<File>[kStreams];

struct ModeFlags {
  char kind = 0;  // 'r', 'w' or 'a'
  bool plus = false, binary = false;
};

bool parse_mode(const char* mode, ModeFlags* flags) {
  if (!mode || (*mode != 'r' && *mode != 'w' && *mode != 'a')) return false;
  flags->kind = *mode;
  for (const char* p = mode + 1; *p; ++p) {
    if (*p == '+') flags->plus = true;
    else if (*p == 'b') flags->binary = true;
    else if (*p != 't') return false;
  }
  return true;
}

Error open_handle(const char* path, const ModeFlags& m, uint16_t* handle) {
  switch (m.kind) {
    case 'r': return open(path, m.plus ? kReadWrite : kRead, handle);
    case 'w': return create(path, 0, handle);
    default: break;
  }
  Error err = open(path, m.plus ? kReadWrite : kWrite, handle);
  return err == kFileNotFound ? create(path, 0, handle) : err;
}

// Where the program stands in the file, the buffer counted in.
bool logical_position(File* f, int64_t* position) {
  int64_t handle_at;
  // Appended bytes land at the end, wherever the handle stands.
  Error err = f->state == State::kWriting && f->append ? handle_length(f->handle, &handle_at)
                                                       : seek(f->handle, 0, kSeekCur, &handle_at);
  if (err != kOk) return false;
  if (f->state == State::kReading) handle_at -= int64_t(f->filled - f->next);
  if (f->state == State::kWriting) handle_at += int64_t(f->filled);
  *position = handle_at;
  return true;
}

int flush_writes(File* f) {
  if (f->state != State::kWriting || f->filled == 0) {
    f->filled = 0;
    return 0;
  }
  int64_t ignored;
  if (f->append) seek(f->handle, 0, kSeekEnd, &ignored);
  size_t pending = f->filled, put = 0;
  Error err = write(f->handle, f->buffer, pending, &put);
  f->filled = 0;
  if (err != kOk || put < pending) {
    f->failed = true;
    return -1;
  }
  return 0;
}

// Gives back what the read buffer holds unread, so the handle stands where
// the program does.
void drop_reads(File* f) {
  if (f->state != State::kReading) return;
  int64_t ignored;
  if (f->filled > f->next) seek(f->handle, -int64_t(f->filled - f->next), kSeekCur, &ignored);
  f->next = f->filled = 0;
  f->state = State::kIdle;
}

bool begin_writing(File* f) {
  if (!f->writable) {
    f->failed = true;
    return false;
  }
  if (f->state == State::kReading) drop_reads(f);
  f->state = State::kWriting;
  return true;
}

bool begin_reading(File* f) {
  if (!f->readable) {
    f->failed = true;
    return false;
  }
  if (f->state == State::kWriting) {
    if (flush_writes(f) != 0) return false;
    f->state = State::kIdle;
  }
  if (f->state == State::kIdle) {
    f->next = f->filled = 0;
    f->state = State::kReading;
  }
  return true;
}

// Refills the read buffer; false at the end of the file or on failure.
bool refill(File* f) {
  if (f->at_end) return false;
  size_t got = 0;
  Error err = read(f->handle, f->buffer, f->capacity, &got);
  f->next = 0;
  f->filled = got;
  if (err != kOk) f->failed = true;
  if (got == 0) f->at_end = true;
  return got > 0;
}

// Writes bytes into the buffer, flushing it whenever it fills.
bool buffer_bytes(File* f, const uint8_t* bytes, size_t n) {
  while (n > 0) {
    size_t room = f->capacity - f->filled;
    size_t take = n < room ? n : room;
    std::memcpy(f->buffer + f->filled, bytes, take);
    f->filled += take;
    bytes += take;
    n -= take;
    if (f->filled == f->capacity && flush_writes(f) != 0) return false;
  }
  return true;
}

// Appends n bytes to the write buffer, each line feed as CR LF; the buffer
// has room for 2 n bytes.  Sixteen bytes at a time where the host has SSE2:
// they are stored whole, and where they hold a line feed, the CR LF goes
// over the rest of them.
void expand_line_feeds(File* f, const uint8_t* bytes, size_t n) {
  uint8_t* out = f->buffer + f->filled;
  const uint8_t* end = bytes + n;
#if defined(__SSE2__)
  const __m128i line_feeds = _mm_set1_epi8('\n');
  while (end - bytes >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    const unsigned marks = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, line_feeds)));
    if (marks == 0) {
      bytes += 16;
      out += 16;
      continue;
    }
    const size_t at = size_t(std::countr_zero(marks));
    out[at] = '\r';
    out[at + 1] = '\n';
    out += at + 2;
    bytes += at + 1;
  }
#endif
  for (; bytes < end; ++bytes) {
    if (*bytes == '\n') *out++ = '\r';
    *out++ = *bytes;
  }
  f->filled = size_t(out - f->buffer);
}

// Writes n bytes as the stream's mode says; the bytes taken are counted in *taken.
bool write_bytes(File* f, const uint8_t* bytes, size_t n, size_t* taken) {
  *taken = 0;
  if (!f->text) {
    if (f->filled == 0 && n >= f->capacity) {
      // A large block goes straight to the handle.
      int64_t ignored;
      if (f->append) seek(f->handle, 0, kSeekEnd, &ignored);
      Error err = write(f->handle, bytes, n, taken);
      if (err != kOk || *taken < n) f->failed = true;
      return !f->failed;
    }
    if (!buffer_bytes(f, bytes, n)) return false;
    *taken = n;
    return true;
  }
  // Text: into the buffer in pieces that fit even if every byte were a line
  // feed (half the room left), the buffer written out once that half is
  // small, so that it goes out nearly full.
  constexpr size_t kSmallestPiece = 64;
  while (*taken < n) {
    if ((f->capacity - f->filled) / 2 < std::min(kSmallestPiece, f->capacity / 2) && flush_writes(f) != 0)
      return false;
    const size_t piece = std::min(n - *taken, (f->capacity - f->filled) / 2);
    if (piece == 0) {  // a one-byte buffer: a byte, or CR LF, at a time
      static const uint8_t kCrLf[2] = {'\r', '\n'};
      const bool lf = bytes[*taken] == '\n';
      if (!buffer_bytes(f, lf ? kCrLf : bytes + *taken, lf ? 2 : 1)) return false;
      ++*taken;
      continue;
    }
    expand_line_feeds(f, bytes + *taken, piece);
    *taken += piece;
  }
  return f->filled < f->capacity || flush_writes(f) == 0;
}

// Copies n bytes to out without their carriage returns; returns the bytes copied.
size_t drop_carriage_returns(uint8_t* out, const uint8_t* in, size_t n) {
  uint8_t* o = out;
  const uint8_t* end = in + n;
  while (in < end) {
    const void* cr = std::memchr(in, '\r', size_t(end - in));
    const uint8_t* stop = cr ? static_cast<const uint8_t*>(cr) : end;
    std::memmove(o, in, size_t(stop - in));
    o += stop - in;
    if (!cr) break;
    in = stop + 1;
  }
  return size_t(o - out);
}

// Reads up to n bytes as the stream's mode says.
size_t read_bytes(File* f, uint8_t* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    if (f->next == f->filled) {
      if (!f->text && n - done >= f->capacity && !f->at_end) {
        // A large block comes straight from the handle.
        size_t got = 0;
        if (read(f->handle, out + done, n - done, &got) != kOk) f->failed = true;
        if (got < n - done) f->at_end = true;
        done += got;
        break;
      }
      if (!refill(f)) break;
    }
    if (!f->text) {
      size_t take = f->filled - f->next < n - done ? f->filled - f->next : n - done;
      std::memcpy(out + done, f->buffer + f->next, take);
      f->next += take;
      done += take;
      continue;
    }
    // Text: what the buffer holds up to a Ctrl-Z, carriage returns dropped;
    // no more than fills the request, as every byte may be kept.
    const uint8_t* p = f->buffer + f->next;
    const size_t avail = std::min(f->filled - f->next, n - done);
    const void* ctrl_z = std::memchr(p, kCtrlZ, avail);
    const size_t span = ctrl_z ? size_t(static_cast<const uint8_t*>(ctrl_z) - p) : avail;
    done += drop_carriage_returns(out + done, p, span);
    f->next += span;
    if (ctrl_z) {
      // Ctrl-Z ends the text; it stays unread, so every later read ends here too.
      f->at_end = true;
      break;
    }
  }
  return done;
}

}  // namespace

namespace {

// The first free stream, or -1 when all are taken.
int free_slot() {
  for (int slot = 0; slot < kStreams; ++slot)
    if (!g_streams[slot]) return slot;
  return -1;
}

File* make_stream(int slot, uint16_t handle, const ModeFlags& m) {
  auto f = std::make_unique<File>();
  f->handle = handle;
  f->readable = m.kind == 'r' || m.plus;
  f->writable = m.kind != 'r' || m.plus;
  f->append = m.kind == 'a';
  f->text = !m.binary;
  f->own_buffer = std::make_unique<uint8_t[]>(kDefaultBuffer);
  f->buffer = f->own_buffer.get();
  f->capacity = kDefaultBuffer;
  g_streams[slot] = std::move(f);
  return g_streams[slot].get();
}

}  // namespace

File* file_open(const char* path, const char* mode) {
  ModeFlags m;
  int slot = free_slot();
  if (!parse_mode(mode, &m) || slot < 0) return nullptr;
  uint16_t handle;
  if (open_handle(path, m, &handle) != kOk) return nullptr;
  return make_stream(slot, handle, m);
}

File* file_adopt(uint16_t handle, const char* mode) {
  ModeFlags m;
  int slot = free_slot();
  if (parse_mode(mode, &m) && slot >= 0) return make_stream(slot, handle, m);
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
  if (count > SIZE_MAX / size || !begin_reading(f)) return 0;
  size_t got = read_bytes(f, static_cast<uint8_t*>(buffer), size * count);
  return got / size;
}

size_t file_write(const void* buffer, size_t size, size_t count, File* f) {
  if (!f || size == 0 || count == 0) return 0;
  if (count > SIZE_MAX / size || !begin_writing(f)) return 0;
  size_t taken = 0;
  write_bytes(f, static_cast<const uint8_t*>(buffer), size * count, &taken);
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

namespace {

// The bytes at p (n of them) before the first one that file_gets must look
// at: a line feed, and in text mode a carriage return or Ctrl-Z.
size_t plain_run(const uint8_t* p, size_t n, bool text) {
  size_t run = n;
  for (int special : {int('\n'), int('\r'), int(kCtrlZ)}) {
    if (!text && special != '\n') break;
    if (const void* hit = std::memchr(p, special, run)) run = size_t(static_cast<const uint8_t*>(hit) - p);
  }
  return run;
}

}  // namespace

size_t file_gets_counted(char* buffer, int n, File* f) {
  if (!f || !buffer || n <= 0) return 0;
  size_t i = 0, want = size_t(n - 1);
  // Straight from the read buffer, with the same result as file_getc byte by byte.
  if (n > 1 && begin_reading(f)) {
    while (i < want) {
      if (f->next == f->filled && !refill(f)) break;
      const uint8_t* p = f->buffer + f->next;
      size_t avail = f->filled - f->next < want - i ? f->filled - f->next : want - i;
      size_t run = plain_run(p, avail, f->text);
      std::memcpy(buffer + i, p, run);
      i += run;
      f->next += run;
      if (run == avail) continue;
      uint8_t c = p[run];
      if (c == kCtrlZ) {
        // Ctrl-Z ends the text; it stays unread.
        f->at_end = true;
        break;
      }
      ++f->next;
      if (c == '\r') continue;
      buffer[i++] = char(c);
      break;
    }
  }
  buffer[i] = '\0';
  return i;
}

char* file_gets(char* buffer, int n, File* f) {
  if (!f || !buffer || n <= 0) return nullptr;
  return file_gets_counted(buffer, n, f) == 0 && n > 1 ? nullptr : buffer;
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
    int r = flush_writes(f);
    f->state = State::kIdle;
    return r;
  }
  drop_reads(f);
  return 0;
}

namespace {

// A copy through buffer, byte for byte as file_read and file_write would do it.
int64_t copy_through(File* from, File* to, int64_t n, uint8_t* buffer, size_t size) {
  int64_t done = 0;
  while (done < n) {
    size_t want = n - done < int64_t(size) ? size_t(n - done) : size;
    size_t got = read_bytes(from, buffer, want), taken = 0;
    if (got > 0 && !write_bytes(to, buffer, got, &taken)) return done + int64_t(taken);
    done += int64_t(got);
    if (got < want) break;
  }
  return done;
}

}  // namespace

int64_t file_copy(File* from, File* to, int64_t n, void* buffer, size_t size) {
  if (!from || !to || !buffer || size == 0 || n <= 0) return 0;
  if (!begin_reading(from) || !begin_writing(to)) return 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  if (from->text || to->text) return copy_through(from, to, n, bytes, size);
  // What from has read ahead goes first, through to's buffer.
  size_t ahead = from->filled - from->next;
  if (int64_t(ahead) > n) ahead = size_t(n);
  size_t taken = 0;
  bool ok = ahead == 0 || write_bytes(to, from->buffer + from->next, ahead, &taken);
  from->next += taken;
  int64_t done = int64_t(taken);
  if (!ok || done == n || from->at_end) return done;
  // The rest goes from handle to handle, with both handles where the program stands.
  drop_reads(from);
  if (flush_writes(to) != 0) return done;
  to->state = State::kIdle;
  int64_t ignored;
  if (to->append) seek(to->handle, 0, kSeekEnd, &ignored);
  uint64_t moved = 0;
  bool write_failed = false;
  Error err = copy_data(from->handle, to->handle, uint64_t(n - done), bytes, size, &moved, &write_failed);
  done += int64_t(moved);
  if (err != kOk) (write_failed ? to : from)->failed = true;
  else if (done < n) from->at_end = true;
  return done;
}

int file_seek(File* f, int64_t offset, int whence) {
  if (!f || whence < 0 || whence > 2) return -1;
  int64_t target = offset;
  if (whence == kSeekCur) {
    int64_t here;
    if (!logical_position(f, &here)) return -1;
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
  if (seek(f->handle, target, kSeekSet, &position) != kOk) return -1;
  f->at_end = false;
  return 0;
}

int64_t file_tell(File* f) {
  int64_t position;
  return f && logical_position(f, &position) ? position : -1;
}

int64_t file_length(File* f) {
  if (!f) return -1;
  if (f->state == State::kWriting && flush_writes(f) != 0) return -1;
  int64_t length;
  return handle_length(f->handle, &length) == kOk ? length : -1;
}

int file_error(File* f) { return f && f->failed ? 1 : 0; }
int file_eof(File* f) { return f && f->at_end ? 1 : 0; }

int file_set_buffer(File* f, FarPtr buffer, size_t n) {
  if (!f || n == 0) return -1;
  uint8_t* bytes = memory().span(buffer.addr(), n);
  if (!bytes) return -1;
  if (file_flush(f) != 0) return -1;
  f->buffer = bytes;
  f->capacity = n;
  f->own_buffer.reset();
  return 0;
}

void close_all_streams() {
  for (int i = 0; i < kStreams; ++i)
    if (g_streams[i]) file_close(g_streams[i].get());
}

}  // namespace dosrt::dos
