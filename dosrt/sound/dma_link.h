// The DMA channel a chip's card wires it to, as the chip sees it: the chip
// asks for bytes from memory or hands bytes to memory, and gets back how
// many the channel moved (fewer when the channel is masked or ran out of
// count); its request line tells the controller it is waiting.
#pragma once
#include <cstdint>

namespace dosrt::sound {

class DmaLink {
 public:
  virtual ~DmaLink() = default;
  // Up to n bytes from memory into bytes.
  virtual unsigned to_chip(uint8_t* bytes, unsigned n) = 0;
  // Up to n bytes from bytes into memory.
  virtual unsigned from_chip(const uint8_t* bytes, unsigned n) = 0;
  virtual void request(bool high) = 0;
};

}  // namespace dosrt::sound
