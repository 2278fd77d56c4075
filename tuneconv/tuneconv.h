// tuneconv: BGM song text to MML source files, one per song.
#pragma once

namespace tuneconv {

// The program: banner, command line, configuration, then the conversion.
// Returns the exit status.
int tuneconv_main(int argc, char** argv);

}  // namespace tuneconv
