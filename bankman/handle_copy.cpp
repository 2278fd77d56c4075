#include "bankman/handle_copy.h"

#include <cstddef>

#include "dosrt/base/memory.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/memory_services.h"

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

HandleCopy copy_to_end(uint16_t source, uint16_t destination) {
  uint16_t paragraphs = 0;
  uint16_t segment = take_buffer(&paragraphs);
  if (segment == 0) return HandleCopy::kNoBuffer;
  size_t size = size_t(paragraphs) * 16;
  uint8_t* buffer = dosrt::base::memory().span(dosrt::base::linear(segment, 0), size);
  HandleCopy result = HandleCopy::kNoBuffer;
  uint64_t moved = 0;
  bool write_failed = false;
  // The buffer carries the bytes where the host cannot copy inside its kernel.
  // The copy is written through to the disk next, so its disk writes start now.
  if (buffer != nullptr) {
    dos::Error e = dos::copy_data(source, destination, UINT64_MAX, buffer, size, &moved, &write_failed,
                                  dos::CopyTarget::kToDisk);
    result = e == dos::kOk ? HandleCopy::kOk : write_failed ? HandleCopy::kWriteFailed : HandleCopy::kReadFailed;
  }
  dos::free_block(segment);
  return result;
}

}  // namespace bankman
