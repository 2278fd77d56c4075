// drvstat: lists the resident kernel's 16 driver slots.
#pragma once

namespace drvstat {

// The program's entry: reads no arguments; 255 when the kernel is not resident.
int drvstat_main(int argc, char** argv);

}  // namespace drvstat
