#include "drvload/install_module.h"

#include <cstdint>

#include "dosrt/base/module_header.h"
#include "dosrt/dos/console.h"
#include "dosrt/host/codepage.h"
#include "drvload/init_call.h"
#include "drvload/kernel_client.h"
#include "drvload/load_module.h"
#include "drvload/loader_state.h"

namespace drvload {

namespace {

// Prints the judging message; true when the driver is accepted.
bool judge_init_result(uint16_t type, uint16_t result) {
  switch (type) {
    case dosrt::base::kSoundDriver:
      if (result != 0)
        dosrt::dos::print(dosrt::host::cp932("音源が %dチャンネル使用可能です。\n"), int(int16_t(result)));
      else
        dosrt::dos::print("%s", dosrt::host::cp932("音源が搭載されていません。\n"));
      return result != 0;
    case dosrt::base::kTimerDriver:
      dosrt::dos::print("%s", result != 0 ? dosrt::host::cp932("タイマーを初期化しました。\n")
                                          : dosrt::host::cp932("タイマーが使用不能です。\n"));
      return result != 0;
    case dosrt::base::kOtherDriver:
      if (result == 0) dosrt::dos::print("%s", dosrt::host::cp932("組み込めません。\n"));
      return result != 0;
    default:
      return false;
  }
}

void print_type_name(uint16_t type) {
  switch (type) {
    case dosrt::base::kSoundDriver: dosrt::dos::print("SOUND-Driver\n"); break;
    case dosrt::base::kTimerDriver: dosrt::dos::print("TIMER-Driver\n"); break;
    case dosrt::base::kOtherDriver: dosrt::dos::print("ETC-Driver\n"); break;
    default: dosrt::dos::print(dosrt::host::cp932("謎(%04x)\n"), type); break;
  }
}

void print_report(const char* id, uint16_t type) {
  dosrt::dos::print(dosrt::host::cp932("常駐しました。 \n   Enabled : [%s] seg=%04x(h) size=%5u(Bytes) Type="), id,
                    loaded_module.segment, unsigned(loaded_module.file_size));
  print_type_name(type);
  dosrt::dos::print("\n");
}

}  // namespace

bool install_module() {
  const dosrt::base::ModuleHeader header{loaded_module.segment};
  char id[dosrt::base::module_header::kIdSize + 1];
  header.id(id);
  if (kernel_find_driver(id) != -1 && !force_switch) {
    dosrt::dos::print("%s", dosrt::host::cp932("同じIDのドライバがすでに組み込まれています。\n"));
    return false;
  }
  const uint16_t result = run_init_entry(header);
  if (!judge_init_result(header.type(), result)) {
    dosrt::dos::print("\n");
    return false;
  }
  if (kernel_register_driver(loaded_module.segment) == -1) {
    dosrt::dos::print("%s", dosrt::host::cp932("QORVZNのドライバーテーブルがいっぱいです。\n"));
    return false;
  }
  kernel_keep_block(loaded_module.block);
  print_report(id, header.type());
  return true;
}

}  // namespace drvload
