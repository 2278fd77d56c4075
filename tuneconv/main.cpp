#include "dosrt/run/program.h"
#include "tuneconv/tuneconv.h"

int main(int argc, char** argv) {
  dosrt::run::run_program(
      {.name = "TUNECONV",
       .machine = dosrt::run::MachineUse::kPrivate,
       .help = {.command = "tuneconv",
                .version = "1.20",
                .synopsis = "tuneconv file[.bgm]",
                .summary = "Converts a BGM song text (.bgm) into MML source files, one a song:\n"
                           "file01.mmd, file02.mmd, ... (the name cut to 6 characters).  Each channel\n"
                           "plays as tuneconv.cfg says: beside the program, else in\n"
                           "$XDG_CONFIG_HOME/dosrt/ (~/.config/dosrt/), else in the installed\n"
                           "share/dosrt/; without one every channel is SSG."}},
      argc, argv, tuneconv::tuneconv_main);
}
