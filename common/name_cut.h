// Names that DOS's 8.3 rule changes.  The programs keep the rule (their file
// formats store 8.3 names), but a name the user gave is never cut silently:
//
//   std::string uncut;
//   if (dos_name_cut("lib\\soundlibrary", ".lis", true, &uncut))  // uncut "lib\soundlibrary.lis"
//     note_name_cut("bankman", "lib\\soundlibrary", "lib\\soundlib.lis");
//     // "bankman: 'lib\soundlibrary' is 'lib\soundlib.lis' in DOS's 8.3 names"
#pragma once
#include <string>

// True when the split of given (dos_split_path) cuts its base name past 8
// characters, or its extension past 3 when the extension is kept.  *uncut
// becomes given's folder and whole base name with ext in place of its own
// extension (replace), or with its own extension, ext when it has none.
bool dos_name_cut(const char* given, const char* ext, bool replace, std::string* uncut);

// "<program>: '<given>' is '<became>' in DOS's 8.3 names" on standard error.
void note_name_cut(const char* program, const char* given, const char* became);

// After became was not found: when the host holds uncut (a name DOS cannot
// say), a note on standard error says so.
void note_longer_name(const char* program, const char* became, const std::string& uncut);
