// The bundler's main sequence: banner, usage, stream buffers, the command.
#pragma once

int databind_main(int argc, char** argv);
