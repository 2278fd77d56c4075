// Binding a bundle library behind an executable: the library's bytes, then
// the trailer mark "*" and the executable's former length.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"

namespace databind {

inline constexpr uint16_t kBindPiece = 32767;

enum class BindResult {
  kDone,
  kReadFailed,   // the library gave nothing before library_length bytes were read
  kWriteFailed,  // the executable took fewer bytes than given
};

// Appends library_length bytes of the library (handle lib) to the executable
// (handle exe, positioned at its end, exe_length bytes long) in pieces of at
// most kBindPiece bytes through buffer (DOS memory of kBindPiece bytes or
// more), calling on_piece after each piece; then writes the trailer.  At
// least one piece is read, also from an empty library.
BindResult bundle_bind(uint16_t exe, uint16_t lib, dosrt::base::FarPtr buffer, int64_t exe_length,
                       int64_t library_length, void (*on_piece)());

}  // namespace databind
