#include "dosrt/machine/layout.h"

#include <cstring>

namespace dosrt::machine::layout {

void RuntimeVars::init(uint16_t top) const {
  base::Memory& m = base::memory();
  m.write(base::FarPtr{kVarImageMagic, kVarsSeg}, kImageMagic, sizeof kImageMagic);
  m.write16(kVarsSeg, kVarFirstMcb, kFirstMcbSeg);
  m.write16(kVarsSeg, kVarMemoryTop, top);
  set_strategy(0);
  set_current_psp(0);
  set_dta(base::kNullPtr);
}

bool RuntimeVars::has_magic() const {
  char magic[sizeof kImageMagic];
  base::memory().read(base::FarPtr{kVarImageMagic, kVarsSeg}, magic, sizeof magic);
  return std::memcmp(magic, kImageMagic, sizeof magic) == 0;
}

}  // namespace dosrt::machine::layout
