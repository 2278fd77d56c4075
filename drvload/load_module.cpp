#include "drvload/load_module.h"

#include "common/support.h"
#include "dosrt/dos/failure_reason.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/process.h"
#include "drvload/file_block.h"
#include "drvload/messages.h"
#include "drvload/module_check.h"
#include "drvload/path_search.h"
#include "drvload/runtime_note.h"

namespace drvload {

LoadedModule loaded_module{};

namespace {

constexpr uint16_t kImageOffset = 0x100;

// Opens the module file, searching PATH when the name itself does not open.
// Returns 0 with *handle set, or -1 after printing why.
int open_module_file(const char* resolved_name, uint16_t* handle) {
  if (dosrt::dos::open(resolved_name, dosrt::dos::kRead, handle) == dosrt::dos::kOk) return 0;
  char found[kSearchPathMax + 1];
  if (search_module_file(resolved_name, found) != 0) {
    module_not_found(resolved_name);
    return -1;
  }
  if (dosrt::dos::open(found, dosrt::dos::kRead, handle) != dosrt::dos::kOk) {
    module_cant_open(resolved_name);
    dosrt::dos::note_failure("drvload", found);
    return -1;
  }
  return 0;
}

// A file that is no driver module (a data file, text, zeros) would have its
// bytes printed as a title and run as code: it is refused like a file that
// is not found, and the run goes on with the next request.  Its block stays
// with the loader until the run ends, as a rejected module's does.
int refuse_unless_driver_module(const char* resolved_name) {
  char why[128];
  if (check_module_image({loaded_module.segment}, loaded_module.file_size, why, sizeof why) == 0) return 0;
  runtime_note("'%s' is not a driver module: %s; it was not loaded", resolved_name, why);
  return -1;
}

}  // namespace

int load_module(const char* resolved_name) {
  loading();
  uint16_t handle = 0;
  if (open_module_file(resolved_name, &handle) != 0) return -1;
  loading_done();
  const int64_t size = file_size(handle);
  // The request is counted whole, so a file too large for a block is
  // refused instead of wrapping into a small request.
  const int64_t request = (size < 0 ? 0 : size) + kImageOffset;
  const dosrt::base::FarPtr block = request <= 0xFFFF ? block_alloc(uint16_t(request)) : dosrt::base::kNullPtr;
  if (block.is_null()) {
    not_enough_memory(request);
    dosrt::dos::terminate(255);
  }
  read_file_into(handle, block + kImageOffset, uint32_t(request - kImageOffset));
  dosrt::dos::close(handle);
  loaded_module = {block, block.seg, uint16_t(request - kImageOffset)};
  return refuse_unless_driver_module(resolved_name);
}

}  // namespace drvload
