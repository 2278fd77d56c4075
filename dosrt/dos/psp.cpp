#include "dosrt/dos/psp.h"

#include "dosrt/machine/interrupts.h"

namespace dosrt::dos {

void Psp::init(uint16_t memory_top, uint16_t environment, uint16_t parent, std::string_view tail) const {
  base::Memory& m = base::memory();
  m.fill(base::FarPtr{0, seg}, 0, psp::kSize);
  m.write8(seg, psp::kInt20, 0xCD);
  m.write8(seg, psp::kInt20 + 1, 0x20);
  m.write16(seg, psp::kMemoryTop, memory_top);
  for (uint16_t i = 0; i < 3; ++i)
    m.write_far(seg, uint16_t(psp::kTerminateVector + 4 * i), machine::get_vector(uint8_t(0x22 + i)));
  m.write16(seg, psp::kParent, parent);
  static constexpr uint8_t kStandardHandles[] = {1, 1, 1, 0, 2};
  for (uint16_t i = 0; i < psp::kHandleTableSize; ++i)
    m.write8(seg, uint16_t(psp::kHandleTable + i), i < sizeof kStandardHandles ? kStandardHandles[i] : 0xFF);
  m.write16(seg, psp::kEnvironment, environment);
  m.write16(seg, psp::kHandleCount, psp::kHandleTableSize);
  m.write_far(seg, psp::kHandlePointer, base::FarPtr{psp::kHandleTable, seg});
  m.write_far(seg, psp::kPreviousPsp, base::FarPtr{0xFFFF, 0xFFFF});
  m.write8(seg, psp::kDosCall, 0xCD);
  m.write8(seg, psp::kDosCall + 1, 0x21);
  m.write8(seg, psp::kDosCall + 2, 0xCB);
  if (tail.size() > psp::kTailMax) tail = tail.substr(0, psp::kTailMax);
  m.write8(seg, psp::kTailLength, uint8_t(tail.size()));
  m.write(base::FarPtr{psp::kTail, seg}, tail.data(), tail.size());
  m.write8(seg, uint16_t(psp::kTail + tail.size()), 0x0D);
}

}  // namespace dosrt::dos
