#include "drvload/install_module.h"

#include <cstdint>

#include "dosrt/base/module_header.h"
#include "drvload/init_call.h"
#include "drvload/kernel_client.h"
#include "drvload/load_module.h"
#include "drvload/loader_state.h"
#include "drvload/messages.h"

namespace drvload {

namespace {

// Prints the judging message; true when the driver is accepted.
bool judge_init_result(uint16_t type, uint16_t result) {
  switch (type) {
    case dosrt::base::kSoundDriver:
      if (result != 0)
        channels_available(int16_t(result));
      else
        no_sound_hardware();
      return result != 0;
    case dosrt::base::kTimerDriver:
      if (result != 0)
        timer_initialised();
      else
        timer_unusable();
      return result != 0;
    case dosrt::base::kOtherDriver:
      if (result == 0) cant_install();
      return result != 0;
    default:
      return false;
  }
}

}  // namespace

bool install_module() {
  const dosrt::base::ModuleHeader header{loaded_module.segment};
  char id[dosrt::base::module_header::kIdSize + 1];
  header.id(id);
  if (kernel_find_driver(id) != -1 && !force_switch) {
    already_registered();
    return false;
  }
  const uint16_t result = run_init_entry(header);
  if (!judge_init_result(header.type(), result)) {
    end_of_installation();
    return false;
  }
  if (kernel_register_driver(loaded_module.segment) == -1) {
    driver_table_full();
    return false;
  }
  kernel_keep_block(loaded_module.block);
  resident_report(id, loaded_module.segment, loaded_module.file_size, header.type());
  end_of_installation();
  return true;
}

}  // namespace drvload
