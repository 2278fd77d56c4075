// Interrupt 21h: country data (38h), the lead-byte table (63h) and the code
// page (6601h, 6602h).
#include "dosrt/dos/country.h"
#include "dosrt/dos/int21_regs.h"
#include "dosrt/dos/int21_services.h"
#include "dosrt/machine/dos_tables.h"

namespace dosrt::dos::int21 {

namespace {

constexpr uint16_t kSetCountry = 0xFFFF;

// The country a call names: AL, or BX when AL is FFh; 0 is the current one.
uint16_t named_country(const base::Regs& r) { return r.al() == 0xFF ? r.bx : r.al(); }

}  // namespace

void fn_country(base::Regs& r) {  // 38h: DS:DX = 34 bytes (DX = FFFFh sets the country)
  const uint16_t wanted = named_country(r);
  uint16_t code = 0;
  CountryInfo info{};
  if (Error e = country_info(wanted, &code, &info)) return fail(r, e);
  if (r.dx == kSetCountry) {
    // Only the country of the active code page can be had.
    if (code != current_country()) return fail(r, kFileNotFound);
    return succeed(r);
  }
  base::memory().write(ds_dx(r), info.data(), info.size());
  r.bx = code;
  succeed(r);
}

void fn_lead_bytes(base::Regs& r) {  // 63h: 00h the table at DS:SI, 01h/02h the interim flag
  switch (r.al()) {
    case 0x00: {
      const base::FarPtr table = machine::lead_byte_table(machine::active_code_page() == machine::kSystemCodePage);
      r.ds = table.seg;
      r.si = table.off;
      r.set_al(0);
      return succeed(r);
    }
    case 0x01: return succeed(r);
    case 0x02: r.set_dl(0); return succeed(r);
    default: fail(r, kInvalidFunction);
  }
}

void fn_code_page(base::Regs& r) {  // 66h: 01h get into BX and DX, 02h set from BX
  switch (r.al()) {
    case 0x01:
      r.bx = machine::active_code_page();
      r.dx = machine::kSystemCodePage;
      return succeed(r);
    case 0x02:
      if (!known_code_page(r.bx)) return fail(r, kFileNotFound);
      machine::set_active_code_page(r.bx);
      return succeed(r);
    default: fail(r, kInvalidFunction);
  }
}

}  // namespace dosrt::dos::int21
