#include "databind/buffers.h"

#include "common/block_alloc.h"

namespace databind {

namespace {

dosrt::base::FarPtr stream_blocks[2];

}  // namespace

int take_stream_buffers() {
  for (dosrt::base::FarPtr& block : stream_blocks) {
    block = block_alloc(kStreamBlockSize);
    if (block.is_null()) return -1;
  }
  return 0;
}

void use_stream_buffer(dosrt::dos::File* f, StreamBuffer which) {
  if (!stream_blocks[which].is_null()) dosrt::dos::file_set_buffer(f, stream_blocks[which], kStreamBufferSize);
}

}  // namespace databind
