// Function 29h: a file name from a command line into the drive, name and
// extension fields of a file control block.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dosrt::dos {

// The option bits of AL.
enum ParseOption : uint8_t {
  kSkipSeparator = 0x01,  // a leading separator (":.;,=+") is passed over
  kKeepDrive = 0x02,      // no drive in the text: the field keeps its drive
  kKeepName = 0x04,       // no name in the text: the field keeps its name
  kKeepExtension = 0x08,  // no extension in the text: the field keeps its extension
};

// The result of AL.
enum ParseResult : uint8_t { kParsedPlain = 0x00, kParsedWildcards = 0x01, kParsedBadDrive = 0xFF };

// The first 12 bytes of a file control block: the drive (0 the current one,
// 1 = A:), the name blank-padded to 8 and the extension to 3.
using FcbFields = std::array<uint8_t, 12>;

// Parses the text as DOS does: blanks and tabs passed over (and one
// separator with kSkipSeparator), an optional drive, then a name of up to 8
// and an extension of up to 3 characters, letters upper-cased by
// code_page, "*" filling the rest of its field with "?"; characters past a
// field's end are passed over up to the terminator.  Under code page 932 a
// double-byte character stays whole.  *used is the number of bytes taken,
// so the terminator comes next.  valid_drive says whether a drive (1 = A:)
// exists.
ParseResult parse_fcb_name(std::string_view text, uint8_t options, uint16_t code_page,
                           bool (*valid_drive)(uint8_t drive), FcbFields* fields, size_t* used);

}  // namespace dosrt::dos
