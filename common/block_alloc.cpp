#include "common/block_alloc.h"

#include "dosrt/dos/memory_services.h"

namespace {

constexpr uint16_t kParagraphLimit = 4096;

dosrt::base::FarPtr allocate_paragraphs(uint16_t size) {
  uint32_t paragraphs = size / 16u + 1u;
  if (size == 0 || paragraphs >= kParagraphLimit) return dosrt::base::kNullPtr;
  uint16_t segment = 0, largest = 0;
  if (dosrt::dos::allocate(uint16_t(paragraphs), &segment, &largest) != dosrt::dos::kOk) return dosrt::base::kNullPtr;
  return {0, segment};
}

}  // namespace

dosrt::base::FarPtr block_alloc(uint16_t size) {
  dosrt::dos::set_strategy(dosrt::dos::kLastFit);
  dosrt::base::FarPtr block = allocate_paragraphs(size);
  dosrt::dos::set_strategy(dosrt::dos::kFirstFit);
  return block;
}

dosrt::base::FarPtr block_alloc_default(uint16_t size) { return allocate_paragraphs(size); }

int block_free(dosrt::base::FarPtr block) { return dosrt::dos::free_block(block.seg) == dosrt::dos::kOk ? 0 : -1; }
