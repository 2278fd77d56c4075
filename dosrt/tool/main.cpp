// dosrt: the runtime's own command.
#include <cstdio>
#include <cstring>

#include "dosrt/tool/commands.h"

namespace {

struct Command {
  const char* name;
  int (*run)(int, char**);
  const char* help;
};

constexpr Command kCommands[] = {
    {"boot", dosrt::tool::cmd_boot, "boot a fresh persistent machine (without the kernel)"},
    {"mem", dosrt::tool::cmd_mem, "list the memory control chain of the persistent machine"},
    {"kernel", dosrt::tool::cmd_kernel, "make the stand-in resident kernel resident"},
    {"music", dosrt::tool::cmd_music, "load a music data file and show its track blocks"},
    {"cputest", dosrt::tool::cmd_cputest, "run CPU conformance vectors from a folder"},
};

int usage(FILE* to) {
  std::fprintf(to, "usage: dosrt <command> [arguments]\n\ncommands:\n");
  for (const Command& c : kCommands) std::fprintf(to, "  %-8s %s\n", c.name, c.help);
  return to == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage(stderr);
  if (!std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "help"))
    return usage(stdout);
  for (const Command& c : kCommands)
    if (!std::strcmp(argv[1], c.name)) return c.run(argc - 1, argv + 1);
  std::fprintf(stderr, "dosrt: unknown command '%s'\n", argv[1]);
  return usage(stderr);
}
