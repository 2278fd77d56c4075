// Interrupt 21h: files by name (delete, attributes, rename) and the
// directory search into the disk transfer area.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dosrt/base/characters.h"
#include "dosrt/dos/drives.h"
#include "dosrt/dos/dta.h"
#include "dosrt/dos/file_names.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/int21_regs.h"
#include "dosrt/dos/int21_services.h"
#include "dosrt/dos/process.h"
#include "dosrt/dos/search.h"
#include "dosrt/host/paths.h"

namespace dosrt::dos::int21 {

namespace {

// The search state: where the pattern looked and how to go on.
void write_state(const Dta& area, const std::string& pattern, uint8_t attributes) {
  std::string_view rest = pattern;
  uint8_t drive = uint8_t(current_drive() + 1);
  if (rest.size() >= 2 && rest[1] == ':') {
    drive = uint8_t(base::ascii_upper(rest[0]) - 'A' + 1);
    rest.remove_prefix(2);
  }
  std::vector<std::string> components;
  bool names_folder = false;
  host::split_components(rest, &components, &names_folder);
  const FcbName name = fcb_pattern(components.empty() || names_folder ? "" : components.back());
  area.set_search(drive, name, attributes);
}

}  // namespace

void fn_set_dta(base::Regs& r) { set_dta(ds_dx(r)); }  // 1Ah

void fn_get_dta(base::Regs& r) {  // 2Fh
  const base::FarPtr area = current_dta();
  r.es = area.seg;
  r.bx = area.off;
}

void fn_remove(base::Regs& r) {  // 41h: a read-only file is refused, as DOS refuses it
  std::string path;
  if (!guest_path(ds_dx(r), path)) return fail(r, kPathNotFound);
  uint16_t attributes = 0;
  if (get_attributes(path.c_str(), &attributes) == kOk && (attributes & kReadOnly)) return fail(r, kAccessDenied);
  finish(r, remove(path.c_str()));
}

void fn_attributes(base::Regs& r) {  // 43h: 00h get into CX, 01h set from CX
  std::string path;
  if (r.al() > 1) return fail(r, kInvalidFunction);
  if (!guest_path(ds_dx(r), path)) return fail(r, kPathNotFound);
  if (r.al() == 1) return finish(r, set_attributes(path.c_str(), r.cx));
  uint16_t attributes = 0;
  Error e = get_attributes(path.c_str(), &attributes);
  if (e == kOk) r.cx = attributes;
  finish(r, e);
}

void fn_find_first(base::Regs& r) {  // 4Eh: CX the attributes, DS:DX the pattern
  std::string pattern;
  if (!guest_path(ds_dx(r), pattern)) return fail(r, kPathNotFound);
  FindData found{};
  Error e = find_first(pattern.c_str(), r.cl(), &found);
  if (e == kOk) {
    const Dta area{current_dta()};
    write_state(area, pattern, r.cl());
    area.set_found(found);
  }
  finish(r, e);
}

void fn_find_next(base::Regs& r) {  // 4Fh: goes on from the search state in the DTA
  const Dta area{current_dta()};
  FindData found{};
  found.search_id = area.search_id();
  found.index = area.next();
  Error e = find_next(&found);
  if (e == kOk) area.set_found(found);
  finish(r, e);
}

void fn_rename(base::Regs& r) {  // 56h: DS:DX the old name, ES:DI the new one
  std::string from, to;
  if (!guest_path(ds_dx(r), from) || !guest_path(base::FarPtr{r.di, r.es}, to)) return fail(r, kPathNotFound);
  finish(r, rename(from.c_str(), to.c_str()));
}

}  // namespace dosrt::dos::int21
