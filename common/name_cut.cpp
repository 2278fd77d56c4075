#include "common/name_cut.h"

#include <cstring>

#include "common/dospath.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/console.h"

namespace {

void note(const std::string& line) { dosrt::dos::console_write(2, line.data(), line.size()); }

}  // namespace

bool dos_name_cut(const char* given, const char* ext, bool replace, std::string* uncut) {
  while (*given == ' ') ++given;
  const size_t length = std::strlen(given);
  const size_t folder = dos_folder_length(given, length);
  const std::string name(given + folder, length - folder);
  const size_t dot = name.rfind('.');
  const std::string base = name.substr(0, dot);
  const std::string own = dot == std::string::npos ? "" : name.substr(dot);
  *uncut = std::string(given, folder) + base + (replace || own.empty() ? ext : own);
  return base.size() > kDosNameMax || (!replace && own.size() > kDosExtMax);
}

void note_name_cut(const char* program, const char* given, const char* became) {
  note(std::string(program) + ": '" + given + "' is '" + became + "' in DOS's 8.3 names\n");
}

void note_longer_name(const char* program, const char* became, const std::string& uncut) {
  if (!dosrt::dos::exists(uncut.c_str())) return;
  note(std::string(program) + ": '" + became + "' was not found, but the longer host name '" + uncut +
       "' exists; DOS names have at most 8 characters and a 3-character extension\n");
}
