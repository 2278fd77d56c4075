// From the file name word of a load request to the module file's name.
#pragma once
#include "common/dospath.h"

namespace drvload {

inline constexpr const char* kDefaultModuleExtension = ".qdr";

// Splits word by the DOS path rules, merges it again with ".qdr" when it has
// no extension (a trailing dot counts as one) and lower-cases the result into
// resolved (kDosPathMax + 1 bytes).
void resolve_module_name(const char* word, char* resolved);

}  // namespace drvload
