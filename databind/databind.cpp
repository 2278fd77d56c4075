#include "databind/databind.h"

#include "databind/buffers.h"
#include "databind/commands.h"
#include "databind/messages.h"
#include "dosrt/dos/failure_reason.h"

namespace databind {

namespace dos = dosrt::dos;

namespace {

constexpr int kFatalStatus = 255;

CommandResult run_command(int argc, char** argv) {
  char command = argv[1][0];
  const char* file = argv[2];
  const char* third = argc > 3 ? argv[3] : nullptr;
  switch (command) {
    case 'a': case 'A':
      return command_add(file, argv + 3, argc - 3);
    case 'e': case 'E':
      return third == nullptr ? CommandResult::kDone : command_bind(file, third);
    case 'l': case 'L':
      return command_list(file);
    case 'x': case 'X':
      return command_extract(file, third == nullptr ? "" : third);
    default: invalid_option(command); return CommandResult::kFatal;
  }
}

}  // namespace

CommandResult fail(void (*message)()) {
  message();
  return CommandResult::kFatal;
}

CommandResult fail_because(void (*message)(), const char* name) {
  fail(message);
  dos::note_failure("databind", name);
  return CommandResult::kFatal;
}

int databind_main(int argc, char** argv) {
  banner();
  if (argc < 3) {
    usage();
    return kFatalStatus;
  }
  if (take_stream_buffers() != 0) {
    fail(memory_not_allocated);
    return kFatalStatus;
  }
  CommandResult result = run_command(argc, argv);
  if (result == CommandResult::kFatal) return kFatalStatus;
  end_of_run();
  return result == CommandResult::kDone ? 0 : kFatalStatus;
}

}  // namespace databind
