// The texts bankman prints about the libraries it reads.
#pragma once
#include "bankman/format/lis_reader.h"

namespace bankman {

// The message for a library that is damaged past its header.
void report_damaged_library(const char* path);

// Why a library's header was refused (header is not LisHeader::kOk).
void report_refused_header(LisHeader header, const char* path, const LisVersion& version);

}  // namespace bankman
