// The sub-commands of the dosrt command, one file each.
#pragma once

namespace dosrt::tool {

int cmd_boot(int argc, char** argv);     // fresh machine without the kernel
int cmd_mem(int argc, char** argv);      // the memory control chain
int cmd_kernel(int argc, char** argv);   // make the stand-in kernel resident
int cmd_music(int argc, char** argv);    // load a music file into a copy of the machine
int cmd_cputest(int argc, char** argv);  // run CPU conformance vectors
int cmd_inspect(int argc, char** argv);  // what a file of the system is and holds

}  // namespace dosrt::tool
