#include "databind/databind.h"

#include "databind/buffers.h"
#include "databind/commands.h"
#include "dosrt/dos/console.h"
#include "dosrt/dos/failure_reason.h"
#include "dosrt/host/codepage.h"

namespace databind {

namespace dos = dosrt::dos;
using dosrt::host::cp932;

namespace {

constexpr int kFatalStatus = 255;

const char* const kBanner = "db.lib & DATABIND.EXE version 1.10  Rebuilt for the dosrt machine, 2026";
const char* const kUsage =
    "Usage:\n"
    "File Entry   ; databind l (lib_file|exe_file)\n"
    "File Link    ; databind a (lib_file) (obj_file)\n"
    "EXE  Link    ; databind e (exe_file) (lib_file)\n"
    "File Extract ; databind x (lib_file) <output_dir>";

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
    default:
      dos::print(cp932("%c オプションは無効です."), command);
      return CommandResult::kFatal;
  }
}

}  // namespace

CommandResult fail(const char* text) {
  dos::print("%s\n", cp932(text));
  return CommandResult::kFatal;
}

CommandResult fail_because(const char* text, const char* name) {
  fail(text);
  dos::note_failure("databind", name);
  return CommandResult::kFatal;
}

int databind_main(int argc, char** argv) {
  dos::print("%s\n", kBanner);
  if (argc < 3) {
    dos::print("%s\n", kUsage);
    return kFatalStatus;
  }
  if (take_stream_buffers() != 0) {
    fail("メモリが確保できませんでした.");
    return kFatalStatus;
  }
  CommandResult result = run_command(argc, argv);
  if (result == CommandResult::kFatal) return kFatalStatus;
  dos::print("\n");
  return result == CommandResult::kDone ? 0 : kFatalStatus;
}

}  // namespace databind
