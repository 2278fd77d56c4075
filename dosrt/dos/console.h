// Console output and keyboard input for the programs.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dosrt/base/memory.h"

namespace dosrt::dos {

// Writes CP932 bytes to handle 1 (standard output) or 2 (standard error); the
// code page boundary converts them for the host.
void console_write(int handle, const void* bytes, size_t n);
// printf onto standard output; the format and arguments are CP932 bytes.
int print(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Function 09h: prints the text at p up to "$", stopping at the end of its segment.
void print_dollar(base::FarPtr p);
// Flushes console output to the host.
void console_flush();

// One key without echo (functions 07h/08h): a raw key on a terminal, else one
// byte of standard input; the end of input reads as Enter (0Dh).
int read_key();
// Function 0Bh: whether read_key would find a key at once.
bool key_waiting();

}  // namespace dosrt::dos
