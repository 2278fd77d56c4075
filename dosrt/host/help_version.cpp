#include "dosrt/host/help_version.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace dosrt::host {

namespace {

const char* suite_version() { return DOSRT_SUITE_VERSION; }

void print_help(const ProgramHelp& help) {
  std::string_view synopsis(help.synopsis);
  const char* lead = "usage: ";
  while (!synopsis.empty()) {
    size_t end = synopsis.find('\n');
    std::printf("%s%.*s\n", lead, int(synopsis.substr(0, end).size()), synopsis.data());
    synopsis.remove_prefix(end == std::string_view::npos ? synopsis.size() : end + 1);
    lead = "       ";
  }
  std::printf("\n%s\n", help.summary);
  if (!help.details.empty()) std::printf("\n%s", help.details.c_str());
  std::printf(
      "\nArguments keep their DOS meaning; host paths such as /home/you/x and ~/x\n"
      "reach the program as drive Z: paths (Z:\\home\\you\\x).\n"
      "Messages go to standard output, notes of the runtime to standard error;\n"
      "what each message means, in English, is in the manual's DIAGNOSTICS.\n"
      "Manual: man %s\n",
      help.command);
}

}  // namespace

bool asks_help_or_version(int argc, char** argv, const ProgramHelp& help) {
  return help.command && argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "--version"));
}

void end_host_options(int& argc, char**& argv) {
  if (argc < 2 || std::strcmp(argv[1], "--")) return;
  argv[1] = argv[0];
  ++argv;
  --argc;
}

void print_help_or_version(const char* asked, const ProgramHelp& help) {
  if (std::strcmp(asked, "--version"))
    print_help(help);
  else if (help.version)
    std::printf("%s %s (dosrt suite %s)\n", help.command, help.version, suite_version());
  else
    std::printf("%s %s\n", help.command, suite_version());
  std::fflush(stdout);
}

}  // namespace dosrt::host
