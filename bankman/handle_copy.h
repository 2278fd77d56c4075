// Copying between DOS file handles through a buffer in free DOS memory.
#pragma once
#include <cstdint>

namespace bankman {

enum class HandleCopy { kOk, kNoBuffer, kReadFailed, kWriteFailed };

// Copies from source's current position to destination until source ends,
// inside the host's kernel where it can, else through a buffer of 32768 bytes
// of DOS memory, halved down to 2048 when less is free (the buffer is taken
// either way).  kNoBuffer when not even 2048 bytes are free; a write that
// stores fewer bytes than asked is kWriteFailed.
HandleCopy copy_to_end(uint16_t source, uint16_t destination);

}  // namespace bankman
