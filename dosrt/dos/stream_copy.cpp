// Copies between two streams: inside the host's kernel where both are
// binary streams of files that allow it, else through the caller's buffer.
#include "dosrt/dos/handles.h"
#include "dosrt/dos/stream_core.h"

namespace dosrt::dos {

namespace {

using State = File::State;

// A copy through buffer, byte for byte as file_read and file_write would do it.
int64_t copy_through(File* from, File* to, int64_t n, uint8_t* buffer, size_t size) {
  int64_t done = 0;
  while (done < n) {
    size_t want = n - done < int64_t(size) ? size_t(n - done) : size;
    size_t got = stream::read_bytes(from, buffer, want), taken = 0;
    if (got > 0 && !stream::write_bytes(to, buffer, got, &taken)) return done + int64_t(taken);
    done += int64_t(got);
    if (got < want) break;
  }
  return done;
}

}  // namespace

int64_t file_copy(File* from, File* to, int64_t n, void* buffer, size_t size) {
  if (!from || !to || !buffer || size == 0 || n <= 0) return 0;
  if (!stream::begin_reading(from) || !stream::begin_writing(to)) return 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  if (from->text || to->text) return copy_through(from, to, n, bytes, size);
  // What from has read ahead goes first, through to's buffer.
  size_t ahead = from->filled - from->next;
  if (int64_t(ahead) > n) ahead = size_t(n);
  size_t taken = 0;
  bool ok = ahead == 0 || stream::write_bytes(to, stream::buffer(from) + from->next, ahead, &taken);
  from->next += taken;
  int64_t done = int64_t(taken);
  if (!ok || done == n || from->at_end) return done;
  // The rest goes from handle to handle, with both handles where the program stands.
  stream::drop_reads(from);
  if (stream::flush_writes(to) != 0) return done;
  to->state = State::kIdle;
  if (to->append) stream::seek_to_end(to);
  uint64_t moved = 0;
  bool write_failed = false;
  Error err = copy_data(from->handle, to->handle, uint64_t(n - done), bytes, size, &moved, &write_failed);
  // Both handles moved by what was copied; where a failed copy left them,
  // the next tell asks the host.
  for (File* f : {from, to}) {
    if (err == kOk)
      stream::handle_moved(f, int64_t(moved));
    else
      f->handle_at = -1;
  }
  done += int64_t(moved);
  if (err != kOk) (write_failed ? to : from)->failed = true;
  else if (done < n) from->at_end = true;
  return done;
}

}  // namespace dosrt::dos
