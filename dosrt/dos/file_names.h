// DOS file names: the 8.3 form and the wildcard match of the directory search.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace dosrt::dos {

// A name as the directory holds it: 8 bytes of name and 3 of extension,
// blank-padded, ASCII letters in upper case.  In a pattern "?" stands for any
// byte (or for the padding), and "*" has become "?" up to the end of its part.
using FcbName = std::array<unsigned char, 11>;

// True when name (CP932) is a name DOS can hold: a name of 1 to 8 bytes and
// an optional extension of 1 to 3, no blank, control byte or character DOS
// forbids, and no double-byte character cut in two.
bool is_dos_name(std::string_view name);

// A name as DOS shows it: ASCII letters in upper case, the second byte of a
// double-byte character as it is.
std::string upper_case_name(std::string_view name);

// The directory form of a search pattern's last component.
FcbName fcb_pattern(std::string_view pattern);
// The directory form of a name that is_dos_name accepts.
FcbName fcb_name(std::string_view name);
bool fcb_matches(const FcbName& pattern, const FcbName& name);

}  // namespace dosrt::dos
