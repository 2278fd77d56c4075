#include "dosrt/dos/memory_services.h"

#include "dosrt/base/memory.h"
#include "dosrt/dos/process.h"
#include "dosrt/machine/layout.h"
#include "dosrt/machine/mcb.h"

namespace dosrt::dos {

namespace {

// Owner of blocks taken while no program runs (the runtime's own use).
constexpr uint16_t kSystemOwner = 0x0008;

uint16_t new_owner() {
  uint16_t psp = current_psp();
  return psp ? psp : kSystemOwner;
}

// The free block the strategy picks for n paragraphs.
bool pick_block(uint16_t n, uint16_t strategy, machine::Mcb* picked) {
  bool found = false;
  machine::walk_chain([&](machine::Mcb m) {
    if (!m.is_free() || m.size() < n) return true;
    if (!found || strategy == kLastFit || (strategy == kBestFit && m.size() < picked->size())) *picked = m;
    found = true;
    return strategy != kFirstFit;
  });
  return found;
}

// Splits m after its first n paragraphs; the rest becomes a free block.
void split_low(machine::Mcb m, uint16_t n) {
  if (m.size() <= n) return;
  machine::Mcb rest{uint16_t(m.seg + 1 + n)};
  rest.init(m.mark(), machine::mcb::kFree, uint16_t(m.size() - n - 1));
  m.set_mark(machine::mcb::kMarkMiddle);
  m.set_size(n);
}

// Splits m so that a block of n paragraphs sits at its top; returns that block.
machine::Mcb split_high(machine::Mcb m, uint16_t n) {
  if (m.size() <= n) return m;
  machine::Mcb top{uint16_t(m.seg + m.size() - n)};
  top.init(m.mark(), machine::mcb::kFree, n);
  m.set_mark(machine::mcb::kMarkMiddle);
  m.set_size(uint16_t(m.size() - n - 1));
  return top;
}

void take(machine::Mcb m) {
  m.set_owner(new_owner());
  m.set_name("");
}

}  // namespace

Error allocate(uint16_t paragraphs, uint16_t* segment, uint16_t* largest) {
  if (machine::check_chain() != machine::ChainFault::kOk) return kMcbDestroyed;
  machine::merge_free_blocks();
  uint16_t strategy = get_strategy() & kFitMask;
  machine::Mcb m{0};
  if (!pick_block(paragraphs, strategy, &m)) {
    if (largest) *largest = machine::largest_free_block();
    return kInsufficientMemory;
  }
  if (strategy == kLastFit) {
    m = split_high(m, paragraphs);
  } else {
    split_low(m, paragraphs);
  }
  take(m);
  if (segment) *segment = m.block();
  return kOk;
}

Error free_block(uint16_t segment) {
  if (machine::check_chain() != machine::ChainFault::kOk) return kMcbDestroyed;
  machine::Mcb m{0};
  if (!machine::find_block(segment, &m)) return kInvalidBlock;
  m.set_owner(machine::mcb::kFree);
  m.set_name("");
  return kOk;
}

Error resize(uint16_t segment, uint16_t paragraphs, uint16_t* largest) {
  if (machine::check_chain() != machine::ChainFault::kOk) return kMcbDestroyed;
  machine::Mcb m{0};
  if (!machine::find_block(segment, &m)) return kInvalidBlock;
  machine::merge_free_blocks();
  uint32_t available = m.size();
  if (!m.is_last() && m.next().is_free()) available += 1 + m.next().size();
  if (available > m.size() && paragraphs > m.size()) {
    // Take in the free follower whole, then give back what is not needed.
    machine::Mcb follower = m.next();
    m.set_mark(follower.mark());
    m.set_size(uint16_t(available));
  }
  if (paragraphs > available) {
    // As in DOS, a block that cannot grow enough is left as large as it can be.
    if (largest) *largest = uint16_t(available);
    return kInsufficientMemory;
  }
  split_low(m, paragraphs);
  machine::merge_free_blocks();
  return kOk;
}

uint16_t get_strategy() { return machine::layout::RuntimeVars{}.strategy(); }

Error set_strategy(uint16_t strategy) {
  uint16_t fit = strategy & kFitMask, area = strategy & ~kFitMask;
  if (fit > kLastFit || (area != 0 && area != kHighOnly && area != kHighFirst)) return kInvalidFunction;
  machine::layout::RuntimeVars{}.set_strategy(strategy);
  return kOk;
}

}  // namespace dosrt::dos
