// Reading the header of a sound object file.
#pragma once
#include "bankman/format/lis_entry.h"
#include "dosrt/dos/streams.h"

namespace bankman {

enum class SbjHeader {
  kOk,         // size and driver ID filled, stream back at offset 0
  kNotObject,  // the 21-byte signature is missing (or the file is shorter)
  kDamaged,    // the file ends inside its header text
  kTooLarge,   // 2 GiB or more: the signed 32-bit size cannot hold it
};

// Fills the object size and the driver ID of entry from the object file f.
// The object name is the caller's.
SbjHeader sbj_read_header(dosrt::dos::File* f, lis_entry* entry);

}  // namespace bankman
