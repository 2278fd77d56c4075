#include <string>

#include "common/name_cut.h"
#include "dosrt/dos/handles.h"
#include "drvload/drvload.h"
#include "drvload/install_module.h"
#include "drvload/kernel_client.h"
#include "drvload/load_module.h"
#include "drvload/loader_memory.h"
#include "drvload/loader_state.h"
#include "drvload/messages.h"
#include "drvload/module_name.h"
#include "drvload/query_option.h"
#include "drvload/request_text.h"
#include "drvload/runtime_note.h"

namespace drvload {

namespace {

bool shows_usage(int argc) { return argc < 2; }

bool is_switch_argument(const char* arg) { return arg[0] == '-' || arg[0] == '/'; }

void read_switches(const char* arg) {
  for (const char* p = arg + 1; *p != '\0'; ++p) {
    if (*p == 'w' || *p == 'W')
      force_switch = true;
    else
      option_error();
  }
}

// True unless the request names a driver that did not end registered.
bool handle_request(char* request) {
  if (split_request(request, &current_request) != 0) return true;
  if (current_request.ignored_options > 0)
    runtime_note("more than %d option words in one load request: %d ignored", kMaxOptionWords,
                 current_request.ignored_options);
  dos_lower(current_request.file_name);
  char resolved[kDosPathMax + 1];
  resolve_module_name(current_request.file_name, resolved);
  std::string uncut;
  const bool cut = dos_name_cut(current_request.file_name, kDefaultModuleExtension, false, &uncut);
  if (cut) note_name_cut("drvload", current_request.file_name, resolved);
  set_option_words(current_request.options, current_request.option_count);
  publish_argument_text(argument_text());
  if (load_module(resolved) != 0) {
    if (cut && !dosrt::dos::exists(resolved)) note_longer_name("drvload", resolved, uncut);
    return false;
  }
  return install_module();
}

}  // namespace

dosrt::run::MachineUse drvload_machine(int argc) {
  return shows_usage(argc) ? dosrt::run::MachineUse::kPrivate : dosrt::run::MachineUse::kPersistentExclusive;
}

int drvload_main(int argc, char** argv) {
  if (shows_usage(argc)) {
    usage();
    return 255;
  }
  if (kernel_init(dosrt::base::kNullPtr) == -1) {
    kernel_not_resident();
    return 255;
  }
  loader_memory_init();
  force_switch = false;
  int first = 1;
  if (is_switch_argument(argv[1])) {
    read_switches(argv[1]);
    first = 2;
  }
  if (build_argument_text(argument_text(), argv + first, argc - first) != 0)
    runtime_note("the arguments exceed the %d-byte argument text: the load requests past its last comma are ignored",
                 kArgumentTextSize);
  RequestList list;
  split_requests(argument_text(), &list);
  if (list.ignored > 0) runtime_note("more than %d load requests: %d ignored", kMaxRequests, list.ignored);
  // 0 when every request ended with its driver registered, else 1; the
  // drivers that were reported resident are kept either way.
  bool all_registered = true;
  for (int i = 0; i < list.count; ++i) all_registered = handle_request(list.requests[i]) && all_registered;
  return all_registered ? 0 : 1;
}

}  // namespace drvload
