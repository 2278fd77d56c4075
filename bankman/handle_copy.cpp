#include "bankman/handle_copy.h"

#include <cstddef>

#include "dosrt/dos/files.h"
#include "dosrt/dos/memory_services.h"
#include "dosrt/machine/memory.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

constexpr uint16_t kLargestBuffer = 32768 / 16;  // paragraphs
constexpr uint16_t kSmallestBuffer = 2048 / 16;

// A DOS memory block of 32768 bytes or the largest halving of it that is free.
uint16_t take_buffer(uint16_t* paragraphs) {
  for (uint16_t size = kLargestBuffer; size >= kSmallestBuffer; size /= 2) {
    uint16_t segment, largest;
    if (dos::allocate(size, &segment, &largest) == dos::kOk) {
      *paragraphs = size;
      return segment;
    }
  }
  return 0;
}

}  // namespace

int copy_to_end(uint16_t source, uint16_t destination) {
  uint16_t paragraphs = 0;
  uint16_t segment = take_buffer(&paragraphs);
  if (segment == 0) return -1;
  size_t size = size_t(paragraphs) * 16;
  uint8_t* buffer = dosrt::memory().span(dosrt::linear(segment, 0), size);
  int result = buffer == nullptr ? -1 : 0;
  while (result == 0) {
    size_t got = 0, put = 0;
    if (dos::read(source, buffer, size, &got) != dos::kOk) result = -1;
    else if (got > 0 && (dos::write(destination, buffer, got, &put) != dos::kOk || put != got)) result = -1;
    if (got < size) break;
  }
  dos::free_block(segment);
  return result;
}

}  // namespace bankman
