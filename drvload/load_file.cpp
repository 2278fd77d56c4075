#include "drvload/load_file.h"

#include "common/support.h"
#include "dosrt/dos/handles.h"
#include "drvload/file_block.h"
#include "drvload/kernel_client.h"

namespace drvload {

dosrt::base::FarPtr load_file(const char* name) {
  uint16_t handle = 0;
  if (dosrt::dos::open(name, dosrt::dos::kRead, &handle) != dosrt::dos::kOk) return dosrt::base::kNullPtr;
  const int64_t size = file_size(handle);
  // The allocator refuses an empty file and one of more than 65519 bytes; a
  // size past 16 bits is refused here, where a 16-bit count would wrap.
  dosrt::base::FarPtr block = dosrt::base::kNullPtr;
  if (size >= 0 && size <= 0xFFFF) block = block_alloc(uint16_t(size));
  if (!block.is_null()) read_file_into(handle, block, uint32_t(size));
  dosrt::dos::close(handle);
  return block;
}

dosrt::base::FarPtr load_file_keep(const char* name) {
  const dosrt::base::FarPtr block = load_file(name);
  if (!block.is_null()) kernel_keep_block(block);
  return block;
}

}  // namespace drvload
