#include "drvload/loader_state.h"

#include <cstring>

#include "drvload/load_module.h"
#include "drvload/query_option.h"

namespace drvload {

bool force_switch = false;
LoadRequest current_request{};

namespace {
char text[kArgumentTextSize];
}  // namespace

char* argument_text() { return text; }

void reset_loader_state() {
  force_switch = false;
  current_request = LoadRequest{};
  std::memset(text, 0, sizeof text);
  set_option_words(nullptr, 0);
  loaded_module = LoadedModule{};
}

}  // namespace drvload
