#include "drvload/file_block.h"

#include <vector>

#include "dosrt/dos/handles.h"

namespace drvload {

int64_t file_size(uint16_t handle) {
  int64_t length = 0;
  int64_t start = 0;
  if (dosrt::dos::handle_length(handle, &length) != dosrt::dos::kOk) return -1;
  if (dosrt::dos::seek(handle, 0, dosrt::dos::kSeekSet, &start) != dosrt::dos::kOk) return -1;
  return length;
}

void read_file_into(uint16_t handle, dosrt::base::FarPtr dest, uint32_t size) {
  std::vector<uint8_t> bytes(size);
  size_t got = 0;
  dosrt::dos::read(handle, bytes.data(), size, &got);
  dosrt::base::memory().write(dest, bytes.data(), got);
}

}  // namespace drvload
