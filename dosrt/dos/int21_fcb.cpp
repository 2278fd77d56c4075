// Interrupt 21h, function 29h: a file name parsed into a file control block.
#include "dosrt/dos/drives.h"
#include "dosrt/dos/fcb_parse.h"
#include "dosrt/dos/int21_regs.h"
#include "dosrt/dos/int21_services.h"
#include "dosrt/machine/dos_tables.h"

namespace dosrt::dos::int21 {

namespace {

bool drive_exists(uint8_t drive) {
  char letter = 0;
  return drive_letter(drive, &letter) == kOk;
}

}  // namespace

// DS:SI the text, ES:DI the control block; AL the options, then the result.
// DS:SI comes back at the first byte not taken.
void fn_parse_name(base::Regs& r) {  // 29h
  const base::FarPtr text{r.si, r.ds}, block{r.di, r.es};
  FcbFields fields{};
  base::memory().read(block, fields.data(), fields.size());
  size_t used = 0;
  const ParseResult result = parse_fcb_name(base::memory().read_string(text), r.al(), machine::active_code_page(),
                                            drive_exists, &fields, &used);
  base::memory().write(block, fields.data(), fields.size());
  r.si = uint16_t(r.si + used);
  r.set_al(result);
}

}  // namespace dosrt::dos::int21
