// Notes for standard error: what the program has to say beyond its own
// messages (a refused entry name, a damaged bundle, an undone write).
#pragma once

namespace databind {

void note(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace databind
