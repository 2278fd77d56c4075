// dosrt: the runtime's own command.
#include <cstdio>
#include <cstring>
#include <string>

#include "dosrt/host/console_out.h"
#include "dosrt/host/help_version.h"
#include "dosrt/tool/commands.h"

namespace {

struct Command {
  const char* name;
  int (*run)(int, char**);
  const char* help;
  const char* arguments;  // what follows the command's name on its command line
};

constexpr Command kCommands[] = {
    {"boot", dosrt::tool::cmd_boot, "boot a fresh persistent machine (without the kernel)", ""},
    {"mem", dosrt::tool::cmd_mem, "list the memory control chain of the persistent machine", ""},
    {"kernel", dosrt::tool::cmd_kernel, "make the stand-in resident kernel resident", ""},
    {"music", dosrt::tool::cmd_music, "load a music data file and show its track blocks", " FILE"},
    {"cputest", dosrt::tool::cmd_cputest, "run CPU conformance vectors from a folder", " DIR"},
    {"inspect", dosrt::tool::cmd_inspect, "say what each file is and show its structure", " [--json] [--] FILE..."},
};

bool asks_help(const char* word) { return !std::strcmp(word, "--help") || !std::strcmp(word, "-h"); }

// "dosrt <command> --help": the command's own line, on standard output.
int print_command_help(const Command& c) {
  std::printf("usage: dosrt %s%s\n\n  %s\n\nManual: man dosrt\n", c.name, c.arguments, c.help);
  return 0;
}

std::string command_list() {
  std::string list = "commands:\n";
  for (const Command& c : kCommands) {
    char line[128];
    std::snprintf(line, sizeof line, "  %-8s %s\n", c.name, c.help);
    list += line;
  }
  return list;
}

const dosrt::host::ProgramHelp& tool_help() {
  static const dosrt::host::ProgramHelp help = {
      .command = "dosrt",
      .synopsis = "dosrt command [arguments]",
      .summary = "The DOS machine the programs run in: its persistent image, the stand-in\n"
                 "resident kernel, music data and the CPU's conformance run.",
      .details = command_list()};
  return help;
}

int run(int argc, char** argv) {
  if (dosrt::host::asks_help_or_version(argc, argv, tool_help())) {
    dosrt::host::print_help_or_version(argv[1], tool_help());
    return 0;
  }
  if (argc >= 2 && (asks_help(argv[1]) || !std::strcmp(argv[1], "help"))) {
    dosrt::host::print_help_or_version("--help", tool_help());
    return 0;
  }
  if (argc >= 2)
    for (const Command& c : kCommands)
      if (!std::strcmp(argv[1], c.name))
        return argc == 3 && asks_help(argv[2]) ? print_command_help(c) : c.run(argc - 1, argv + 1);
  if (argc >= 2) std::fprintf(stderr, "dosrt: unknown command '%s'\n", argv[1]);
  std::fprintf(stderr, "usage: dosrt <command> [arguments]\n\n%s", command_list().c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  dosrt::host::guard_standard_streams();
  return dosrt::host::settle_stdout(run(argc, argv));
}
