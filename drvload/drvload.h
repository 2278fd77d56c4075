// The driver loader: loads driver modules, lets each initialise itself with
// the driver service interrupt 51h, registers it with the resident kernel and
// leaves it resident.
#pragma once

inline constexpr const char* kDrvloadVersion = "2.30";

// The main sequence; argv[1..argc) are the command-line arguments.
int drvload_main(int argc, char** argv);
