// The DOS path rules: one split and one merge for every program.
//
// A path is a drive (letter and colon), a directory (everything up to and
// including the last "\" or "/"), a base name and an extension (the last dot
// of the name and what follows it).  Shift-JIS double-byte characters are
// kept whole everywhere: a 5Ch that is the second byte of a character is part
// of that character, never a separator, and no part is cut inside a character.
//
//   DosPathParts parts;
//   dos_split_path("  C:\\DIR\\VERYLONGNAME.TXT", &parts);
//     // drive "C:", dir "\DIR\", name "VERYLONG", ext ".TXT"
//   char path[kDosPathMax + 1];
//   dos_merge_path(path, parts.drive, parts.dir, "NEW", ".BAK");
//     // "C:\DIR\NEW.BAK"
//   dos_lower(path);  // "c:\dir\new.bak"
//
// Split: leading blanks are skipped and the path is cut to kDosPathMax
// characters; each part is then cut to its length (drive 2, directory 65,
// name 8, extension 4 with its dot).  A dot inside the directory is no
// extension; a name that ends in a dot has the extension ".".
//
// Merge: the drive; the directory, followed by a backslash unless it is empty
// or already ends in "\" or "/"; the name; the extension as given.  The result
// is cut to out_size - 1 characters (kDosPathMax by default).
#pragma once
#include <cstddef>

inline constexpr size_t kDosPathMax = 80;
inline constexpr size_t kDosDriveMax = 2;
inline constexpr size_t kDosDirMax = 65;
inline constexpr size_t kDosNameMax = 8;
inline constexpr size_t kDosExtMax = 4;

struct DosPathParts {
  char drive[kDosDriveMax + 1];
  char dir[kDosDirMax + 1];
  char name[kDosNameMax + 1];
  char ext[kDosExtMax + 1];
};

void dos_split_path(const char* path, DosPathParts* parts);
// Length of the drive and the directory at the start of path (len bytes),
// uncut: up to and including the last separator.
size_t dos_folder_length(const char* path, size_t len);
void dos_merge_path(char* out, const char* drive, const char* dir, const char* name, const char* ext,
                    size_t out_size = kDosPathMax + 1);

// Cuts text to at most max bytes without splitting a double-byte character.
void dos_cut_text(char* text, size_t max);

// Lowers A-Z in place; the second byte of a double-byte character is left alone.
void dos_lower(char* text);
