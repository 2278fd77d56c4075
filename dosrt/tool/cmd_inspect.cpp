#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dosrt/dos/console.h"
#include "dosrt/dos/devices.h"
#include "dosrt/dos/failure_reason.h"
#include "dosrt/dos/streams.h"
#include "dosrt/host/native_files.h"
#include "dosrt/run/program.h"
#include "dosrt/tool/commands.h"
#include "dosrt/tool/inspect_probes.h"

namespace dosrt::tool {

namespace {

// Set once from the command line, before the run starts.
bool json_output = false;

void put(const std::string& text) { dos::console_write(1, text.data(), text.size()); }

// One file: its report, or a note on standard error when it cannot be read.
bool inspect_one(const char* path) {
  // A device is no file to read: the console would wait for the keyboard.
  dos::Device device = dos::Device::kNone;
  if (dos::device_named(path, &device) == dos::kOk && device != dos::Device::kNone) {
    Report report{path};
    report.kind = "device";
    put(json_output ? render_json(report) : render_text(report));
    return true;
  }
  dos::File* f = dos::file_open(path, "rb");
  if (f == nullptr) {
    dos::note_failure("dosrt inspect", path);
    return false;
  }
  Report report{path};
  inspect_file(f, &report);
  dos::file_close(f);
  put(json_output ? render_json(report) : render_text(report));
  return true;
}

// Runs as a DOS process on a machine of its own; reads, never writes.
int inspect_main(int argc, char** argv) {
  int status = 0;
  for (int i = 1; i < argc; ++i)
    if (!inspect_one(argv[i])) status = 1;
  return status;
}

// The command line is wrong: why (may be null), then how it goes; status 2.
int usage(const char* why) {
  if (why != nullptr) std::fprintf(stderr, "dosrt inspect: %s\n", why);
  std::fprintf(stderr, "usage: dosrt inspect [--json] [--] FILE...\n");
  return 2;
}

}  // namespace

int cmd_inspect(int argc, char** argv) {
  static std::vector<char*> files;
  static std::string self = host::own_executable();
  if (self.empty()) self = "/dosrt";
  static char end_of_options[] = "--";
  // The machine's command line takes a leading "--" away: one goes first, so
  // that every name after it reaches the run as it is, "--" included.
  files = {self.data(), end_of_options};
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    if (options && !std::strcmp(argv[i], "--"))
      options = false;
    else if (options && !std::strcmp(argv[i], "--json"))
      json_output = true;
    else if (options && !std::strncmp(argv[i], "--", 2))
      return usage(("unknown option '" + std::string(argv[i]) + "'").c_str());
    else
      files.push_back(argv[i]);
  }
  if (files.size() < 3) return usage(nullptr);
  files.push_back(nullptr);
  run::run_program({"DOSRT", run::MachineUse::kPrivate}, int(files.size() - 1), files.data(), inspect_main);
}

}  // namespace dosrt::tool
