#include "drvload/loader_memory.h"

#include "dosrt/base/fatal.h"
#include "dosrt/dos/process.h"
#include "dosrt/dos/psp.h"
#include "dosrt/machine/mcb.h"
#include "drvload/request_text.h"

namespace drvload {

namespace {

// Offsets inside the PSP block, behind the PSP.
constexpr uint16_t kStubOffset = dosrt::dos::psp::kSize;
constexpr uint16_t kArgumentTextOffset = kStubOffset + 0x10;  // the stub has a paragraph
constexpr uint16_t kStackBottom = kArgumentTextOffset + kArgumentTextSize;
constexpr uint16_t kMinimumStack = 0x0200;

// Set once by loader_memory_init, for the interrupt 51h entry and the init
// calls that come long after it.
uint16_t psp_segment = 0;
uint16_t stack_top = 0;

}  // namespace

void loader_memory_init() {
  psp_segment = dosrt::dos::current_psp();
  const uint32_t block_bytes = uint32_t(dosrt::machine::Mcb{uint16_t(psp_segment - 1)}.size()) * 16;
  if (block_bytes < uint32_t(kStackBottom) + kMinimumStack)
    dosrt::base::fatal("the loader's own memory block is too small for its stack");
  stack_top = uint16_t(block_bytes > 0xFFFE ? 0xFFFE : block_bytes);
}

dosrt::base::FarPtr driver_service_stub() { return {kStubOffset, psp_segment}; }

dosrt::base::FarPtr guest_argument_text() { return {kArgumentTextOffset, psp_segment}; }

void publish_argument_text(const char* text) {
  dosrt::base::memory().write(guest_argument_text(), text, kArgumentTextSize);
}

uint16_t loader_stack_segment() { return psp_segment; }

uint16_t loader_stack_top() { return stack_top; }

}  // namespace drvload
