// Country data and code pages (functions 38h, 63h, 6601h and 6602h): what a
// program reads to format dates and money, to upper-case text and to tell a
// double-byte character's lead byte.
//
// The machine knows two countries, each with its code page: Japan (81) with
// code page 932, the system's, and the United States (1) with 437.  The
// current country is the one of the active code page.
#pragma once
#include <array>
#include <cstdint>

#include "dosrt/base/regs.h"
#include "dosrt/dos/errors.h"

namespace dosrt::dos {

inline constexpr uint16_t kCountryJapan = 81, kCountryUsa = 1;
inline constexpr uint16_t kCodePage437 = 437;

// The 34 bytes function 38h writes, laid out as DOS 3 and later lay them out.
using CountryInfo = std::array<uint8_t, 34>;

// The country that goes with the active code page.
uint16_t current_country();
// The data of a country (0 for the current one); kFileNotFound, as DOS
// answers, for a country the machine does not know.
Error country_info(uint16_t country, uint16_t* code, CountryInfo* info);
// Whether a code page is one the machine can make active.
bool known_code_page(uint16_t code_page);

// The case-map routine's service: AL upper-cased as the active code page
// does it for bytes 80h-FFh (bytes below 80h come back as they are).
void map_case(base::Regs& r);
uint8_t upper_case(uint16_t code_page, uint8_t c);

}  // namespace dosrt::dos
