#include "dosrt/machine/mcb.h"

#include <algorithm>
#include <cstdio>

#include "dosrt/base/memory.h"
#include "dosrt/machine/layout.h"

namespace dosrt::machine {

uint8_t Mcb::mark() const { return base::memory().read8(seg, mcb::kMark); }
void Mcb::set_mark(uint8_t m) const { base::memory().write8(seg, mcb::kMark, m); }
uint16_t Mcb::owner() const { return base::memory().read16(seg, mcb::kOwner); }
void Mcb::set_owner(uint16_t o) const { base::memory().write16(seg, mcb::kOwner, o); }
uint16_t Mcb::size() const { return base::memory().read16(seg, mcb::kSize); }
void Mcb::set_size(uint16_t paragraphs) const { base::memory().write16(seg, mcb::kSize, paragraphs); }

std::string Mcb::name() const {
  std::string s;
  for (uint16_t i = 0; i < mcb::kNameLength; ++i) {
    uint8_t c = base::memory().read8(seg, uint16_t(mcb::kName + i));
    if (c == 0) break;
    s.push_back(char(c));
  }
  return s;
}

void Mcb::set_name(const std::string& name) const {
  for (uint16_t i = 0; i < mcb::kNameLength; ++i)
    base::memory().write8(seg, uint16_t(mcb::kName + i), i < name.size() ? uint8_t(name[i]) : 0);
}

void Mcb::init(uint8_t m, uint16_t o, uint16_t paragraphs) const {
  base::memory().fill(base::FarPtr{0, seg}, 0, mcb::kHeaderSize);
  set_mark(m);
  set_owner(o);
  set_size(paragraphs);
}

uint16_t first_mcb_seg() { return layout::RuntimeVars{}.first_mcb(); }
uint16_t memory_top_seg() { return layout::RuntimeVars{}.memory_top(); }

ChainFault step_fault(Mcb m) {
  uint32_t top = memory_top_seg();
  if (m.seg >= top) return ChainFault::kPastTop;
  if (m.mark() != mcb::kMarkMiddle && m.mark() != mcb::kMarkLast) return ChainFault::kBadMark;
  uint32_t next = m.next_seg();
  if (m.is_last()) return next == top ? ChainFault::kOk : next > top ? ChainFault::kPastTop : ChainFault::kShortOfTop;
  return next < top ? ChainFault::kOk : ChainFault::kPastTop;
}

ChainFault check_chain(uint16_t* where) {
  return walk_chain([](Mcb) { return true; }, where);
}

std::string describe_chain_fault(ChainFault fault, uint16_t where) {
  char seg[8];
  std::snprintf(seg, sizeof seg, "%04X", where);
  std::string at = std::string(" at segment ") + seg;
  switch (fault) {
    case ChainFault::kOk: return "memory control chain is sound";
    case ChainFault::kBadMark: return "memory control chain broken" + at + " (no 'M' or 'Z' mark)";
    case ChainFault::kPastTop: return "memory control chain broken" + at + " (block reaches past the top of memory)";
    case ChainFault::kShortOfTop: return "memory control chain broken" + at + " (last block ends below the top of memory)";
  }
  return "memory control chain broken" + at;
}

void merge_free_blocks() {
  Mcb m{first_mcb_seg()};
  for (;;) {
    if (m.is_last()) return;
    Mcb n = m.next();
    if (m.is_free() && n.is_free()) {
      // The follower's paragraphs and its control block join this block.
      m.set_size(uint16_t(m.size() + 1 + n.size()));
      m.set_mark(n.mark());
      continue;
    }
    m = n;
  }
}

bool find_block(uint16_t block_seg, Mcb* out) {
  bool found = false;
  walk_chain([&](Mcb m) {
    if (m.block() != block_seg) return true;
    *out = m;
    found = true;
    return false;
  });
  return found;
}

uint16_t largest_free_block() {
  uint16_t largest = 0;
  walk_chain([&](Mcb m) {
    if (m.is_free()) largest = std::max(largest, m.size());
    return true;
  });
  return largest;
}

}  // namespace dosrt::machine
