// The padded name: the 16-byte form of a driver ID that the kernel matches.
#pragma once

namespace qorvzn {

inline constexpr int kPadAreaSize = 256;
inline constexpr int kPaddedNameSize = 16;

// Writes blanks into bytes 0-14 of dest and NUL into byte 15, then copies the
// characters of name (not its NUL) from byte 0 on.  dest is a 256-byte area; a
// name of 16 or more characters fills byte 15 too, and one of 256 or more is
// cut to its first 255 characters so that it never leaves the area.
void kernel_pad_name(char* dest, const char* name);

}  // namespace qorvzn
