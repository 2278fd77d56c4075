#include "tests/unit/dosrt/chain_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "dosrt/machine/image.h"
#include "dosrt/machine/mcb.h"

namespace machine_test {

void boot(unsigned kib) {
  setenv("DOSRT_MEMORY", std::to_string(kib).c_str(), 1);
  dosrt::machine::boot_machine();
  unsetenv("DOSRT_MEMORY");
}

std::string chain() {
  std::string s;
  dosrt::machine::ChainFault fault = dosrt::machine::walk_chain([&](dosrt::machine::Mcb m) {
    char row[32];
    if (m.is_free())
      std::snprintf(row, sizeof row, "%04X:%X:free", m.block(), m.size());
    else
      std::snprintf(row, sizeof row, "%04X:%X:%04X", m.block(), m.size(), m.owner());
    if (!s.empty()) s += ' ';
    s += row;
    return true;
  });
  if (fault != dosrt::machine::ChainFault::kOk) s += " BROKEN";
  return s;
}

void Machine::SetUp() { boot(kKib); }

}  // namespace machine_test
