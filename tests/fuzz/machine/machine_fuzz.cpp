// Runs DOS memory calls picked by the input on a small machine, overwriting
// control block bytes now and then, and checks after every step that a sound
// chain stays sound and a broken one is refused.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "dosrt/base/memory.h"
#include "dosrt/dos/memory_services.h"
#include "dosrt/dos/process.h"
#include "dosrt/machine/image.h"
#include "dosrt/machine/mcb.h"

namespace {

using namespace dosrt;
using namespace dosrt::dos;

void require(bool ok) {
  if (!ok) __builtin_trap();
}

struct Run {
  std::vector<uint16_t> blocks;
  bool broken = false;

  uint16_t pick(uint8_t n) const { return blocks.empty() ? 0 : blocks[n % blocks.size()]; }

  void step(uint8_t op, uint16_t value, uint8_t which) {
    uint16_t seg = 0, largest = 0xFFFF;
    switch (op % 6) {
      case 0: {
        uint16_t want = value % 0x1200;
        Error e = allocate(want, &seg, &largest);
        if (broken) return require(e == kMcbDestroyed);
        if (e == kOk) {
          machine::Mcb m{uint16_t(seg - 1)};
          require(m.size() == want && m.owner() == current_psp());
          blocks.push_back(seg);
        } else {
          // Nothing free is large enough; a request for 0 fails only when nothing is free.
          require(e == kInsufficientMemory && largest == machine::largest_free_block() &&
                  (largest < want || want == 0));
        }
        return;
      }
      case 1: {
        Error e = free_block(pick(which));
        require(broken ? e == kMcbDestroyed : e == kOk || e == kInvalidBlock);
        return;
      }
      case 2: {
        Error e = resize(pick(which), value % 0x1200, &largest);
        require(broken ? e == kMcbDestroyed : e == kOk || e == kInsufficientMemory || e == kInvalidBlock);
        return;
      }
      case 3:
        set_strategy(value & 0xFF);
        return;
      case 4: {
        Error e = free_block(value);
        require(broken ? e == kMcbDestroyed : e == kOk || e == kInvalidBlock);
        return;
      }
      case 5:
        // Overwrite a byte of a control block: mark, owner or size.
        base::memory().write8(uint16_t(pick(which) - 1), uint16_t(value % 5), uint8_t(value >> 8));
        return;
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool configured = [] { return setenv("DOSRT_MEMORY", "64", 1) == 0; }();
  (void)configured;
  machine::boot_machine();
  uint16_t psp = create_process("FUZZ", {"FUZZ"}, {});
  require(psp != 0);
  Run run;
  for (size_t i = 0; i + 4 <= size; i += 4) {
    run.step(data[i], uint16_t(data[i + 1] | (data[i + 2] << 8)), data[i + 3]);
    uint16_t where = 0;
    run.broken = machine::check_chain(&where) != machine::ChainFault::kOk;
    // The walk stops at the block at fault and never goes beyond it.
    uint16_t last = 0;
    machine::walk_chain([&](machine::Mcb m) {
      last = m.seg;
      return true;
    });
    require(!run.broken || last < where || where == machine::first_mcb_seg());
  }
  if (!run.broken) {
    end_process(psp);
    // Only blocks that own themselves or another owner outlive the process.
    machine::walk_chain([&](machine::Mcb m) {
      require(m.owner() != psp);
      return true;
    });
  }
  return 0;
}
