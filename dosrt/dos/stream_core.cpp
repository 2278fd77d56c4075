// The buffered core of the streams: moving bytes between the program, the
// buffer and the handle, in binary and in DOS text.  Large binary blocks go
// straight between the program and the handle.
#include <algorithm>
#include <cstring>

#include "dosrt/dos/handles.h"
#include "dosrt/dos/stream_core.h"
#include "dosrt/dos/text_translation.h"

namespace dosrt::dos::stream {

namespace {

using State = File::State;

// Writes bytes into the buffer, flushing it whenever it fills.
bool buffer_bytes(File* f, const uint8_t* bytes, size_t n) {
  while (n > 0) {
    size_t room = f->capacity - f->filled;
    size_t take = n < room ? n : room;
    std::memcpy(buffer(f) + f->filled, bytes, take);
    f->filled += take;
    bytes += take;
    n -= take;
    if (f->filled == f->capacity && flush_writes(f) != 0) return false;
  }
  return true;
}

// Appends n bytes to the write buffer, each line feed as CR LF; the buffer
// has room for 2 n bytes.
void expand_into_buffer(File* f, const uint8_t* bytes, size_t n) {
  f->filled += text::expand_line_feeds(buffer(f) + f->filled, bytes, n);
}

}  // namespace

void seek_to_end(File* f) {
  int64_t at;
  f->handle_at = seek(f->handle, 0, kSeekEnd, &at) == kOk ? at : -1;
}

bool logical_position(File* f, int64_t* position) {
  int64_t handle_at = f->handle_at;
  if (f->state == State::kWriting && f->append) {
    // Appended bytes land at the end, wherever the handle stands.
    if (handle_length(f->handle, &handle_at) != kOk) return false;
  } else if (handle_at < 0) {
    if (seek(f->handle, 0, kSeekCur, &handle_at) != kOk) return false;
    f->handle_at = handle_at;
  }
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
  if (f->append) seek_to_end(f);
  size_t pending = f->filled, put = 0;
  Error err = write(f->handle, buffer(f), pending, &put);
  handle_moved(f, int64_t(put));
  f->filled = 0;
  if (err != kOk || put < pending) {
    f->failed = true;
    return -1;
  }
  return 0;
}

void drop_reads(File* f) {
  if (f->state != State::kReading) return;
  if (f->filled > f->next) {
    int64_t at;
    f->handle_at = seek(f->handle, -int64_t(f->filled - f->next), kSeekCur, &at) == kOk ? at : -1;
  }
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

bool refill(File* f) {
  if (f->at_end) return false;
  size_t got = 0;
  Error err = read(f->handle, buffer(f), f->capacity, &got);
  handle_moved(f, int64_t(got));
  f->next = 0;
  f->filled = got;
  if (err != kOk) f->failed = true;
  if (got == 0) f->at_end = true;
  return got > 0;
}

bool write_bytes(File* f, const uint8_t* bytes, size_t n, size_t* taken) {
  *taken = 0;
  if (!f->text) {
    if (f->filled == 0 && n >= f->capacity) {
      // A large block goes straight to the handle.
      if (f->append) seek_to_end(f);
      Error err = write(f->handle, bytes, n, taken);
      handle_moved(f, int64_t(*taken));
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
    expand_into_buffer(f, bytes + *taken, piece);
    *taken += piece;
  }
  return f->filled < f->capacity || flush_writes(f) == 0;
}

size_t read_bytes(File* f, uint8_t* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    if (f->next == f->filled) {
      if (!f->text && n - done >= f->capacity && !f->at_end) {
        // A large block comes straight from the handle; the buffer then holds
        // nothing, so that it never stands for bytes the handle has left.
        f->next = f->filled = 0;
        size_t got = 0;
        if (read(f->handle, out + done, n - done, &got) != kOk) f->failed = true;
        handle_moved(f, int64_t(got));
        if (got < n - done) f->at_end = true;
        done += got;
        break;
      }
      if (!refill(f)) break;
    }
    const uint8_t* p = buffer(f) + f->next;
    if (!f->text) {
      size_t take = f->filled - f->next < n - done ? f->filled - f->next : n - done;
      std::memcpy(out + done, p, take);
      f->next += take;
      done += take;
      continue;
    }
    // Text: what the buffer holds up to a Ctrl-Z, carriage returns dropped;
    // no more than fills the request, as every byte may be kept.
    const size_t avail = std::min(f->filled - f->next, n - done);
    const void* ctrl_z = std::memchr(p, text::kCtrlZ, avail);
    const size_t span = ctrl_z ? size_t(static_cast<const uint8_t*>(ctrl_z) - p) : avail;
    done += text::drop_carriage_returns(out + done, p, span);
    f->next += span;
    if (ctrl_z) {
      // Ctrl-Z ends the text; it stays unread, so every later read ends here too.
      f->at_end = true;
      break;
    }
  }
  return done;
}

}  // namespace dosrt::dos::stream
