#include "tuneconv/stream_buffer.h"

#include "common/block_alloc.h"

namespace tuneconv {

namespace {

constexpr uint16_t kStreamBufferSize = 0xFF00;  // a block request takes at most 65519 bytes
dosrt::base::FarPtr buffers[2];

}  // namespace

void give_stream_buffer(dosrt::dos::File* f, StreamRole role) {
  dosrt::base::FarPtr& buffer = buffers[static_cast<int>(role)];
  if (buffer.is_null()) buffer = block_alloc(kStreamBufferSize);
  if (!buffer.is_null()) dosrt::dos::file_set_buffer(f, buffer, kStreamBufferSize);
}

}  // namespace tuneconv
