// The bundler's main sequence: banner, usage, stream buffers, the command.
#pragma once

namespace databind {

int databind_main(int argc, char** argv);

}  // namespace databind
