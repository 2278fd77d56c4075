// Inside the buffered streams (streams.h): the stream record and the steps
// that the stream calls share.  Not for the programs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "dosrt/base/memory.h"
#include "dosrt/dos/streams.h"

namespace dosrt::dos {

struct File {
  enum class State : uint8_t { kIdle, kReading, kWriting };

  uint16_t handle = 0;
  bool readable = false, writable = false, append = false, text = false;
  // The buffer is the stream's own, or capacity bytes of DOS memory at
  // guest_buffer (file_set_buffer) when own_buffer is null.
  std::unique_ptr<uint8_t[]> own_buffer;
  base::FarPtr guest_buffer;
  size_t capacity = 0;
  // Reading: buffer[next, filled) is read from the file but not yet handed
  // out.  Writing: buffer[0, filled) waits to be written.
  size_t next = 0, filled = 0;
  // Where the handle stands, while the stream knows it without asking the
  // host (-1: unknown, until the next seek or tell says).
  int64_t handle_at = -1;
  State state = State::kIdle;
  bool at_end = false, failed = false;
};

namespace stream {

// The buffer's bytes.  A buffer in DOS memory is looked up afresh for every
// use, never kept as a host pointer.
uint8_t* buffer(File* f);

// The handle moved by n bytes through a read or a write of the stream's own.
inline void handle_moved(File* f, int64_t n) {
  if (f->handle_at >= 0) f->handle_at += n;
}

// Where the program stands in the file, the buffer counted in.
bool logical_position(File* f, int64_t* position);
// Moves the handle to the file's end, where appended bytes go.
void seek_to_end(File* f);
// Writes out what the write buffer holds; 0, or -1 (the stream failed).
int flush_writes(File* f);
// Gives back what the read buffer holds unread, so the handle stands where
// the program does.
void drop_reads(File* f);
// Switch the stream to writing or reading; false when it cannot.
bool begin_writing(File* f);
bool begin_reading(File* f);
// Refills the read buffer; false at the end of the file or on failure.
bool refill(File* f);
// Writes n bytes as the stream's mode says; the bytes taken are counted in *taken.
bool write_bytes(File* f, const uint8_t* bytes, size_t n, size_t* taken);
// Reads up to n bytes as the stream's mode says.
size_t read_bytes(File* f, uint8_t* out, size_t n);

}  // namespace stream

}  // namespace dosrt::dos
