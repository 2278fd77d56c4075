// A path rebuilt with another extension.
#pragma once

// Writes into result (room for 81 bytes) path split by the DOS path rules and
// merged again with extension (its own dot included; empty for none) in place
// of its own, lower-cased.
void change_extension(const char* path, char* result, const char* extension);
