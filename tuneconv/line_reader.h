// Lines of DOS text as the converter reads them: at most 254 characters a
// read, the line feed included; a longer line comes in pieces.
#pragma once

#include "dosrt/dos/files.h"

inline constexpr int kLineBufferSize = 255;

// Reads the next line or piece into buffer (kLineBufferSize bytes); false at
// the end of the text or on a read error.
bool read_line(char* buffer, dosrt::dos::File* f);
