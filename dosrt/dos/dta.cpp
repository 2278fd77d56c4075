#include "dosrt/dos/dta.h"

#include <algorithm>
#include <cstring>

namespace dosrt::dos {

void Dta::set_search(uint8_t drive, const FcbName& name_template, uint8_t attributes) const {
  base::Memory& m = base::memory();
  m.write8(at.seg, offset_of(dta::kDrive), drive);
  m.write(at + dta::kTemplate, name_template.data(), name_template.size());
  m.write8(at.seg, offset_of(dta::kSearchAttributes), attributes);
}

void Dta::set_found(const FindData& found) const {
  base::Memory& m = base::memory();
  m.write32(at.seg, offset_of(dta::kNext), found.index);
  m.write32(at.seg, offset_of(dta::kSearchId), found.search_id);
  m.write8(at.seg, offset_of(dta::kAttribute), found.attribute);
  m.write16(at.seg, offset_of(dta::kTime), found.time);
  m.write16(at.seg, offset_of(dta::kDate), found.date);
  m.write32(at.seg, offset_of(dta::kFileSize), uint32_t(found.size));
  char name[dta::kNameSize] = {};
  std::memcpy(name, found.name, std::min(sizeof name - 1, std::strlen(found.name)));
  m.write(at + dta::kName, name, sizeof name);
}

uint32_t Dta::next() const { return base::memory().read32(at.seg, offset_of(dta::kNext)); }

uint32_t Dta::search_id() const { return base::memory().read32(at.seg, offset_of(dta::kSearchId)); }

}  // namespace dosrt::dos
