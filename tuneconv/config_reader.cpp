#include "tuneconv/config_reader.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/config_text.h"
#include "common/dospath.h"
#include "dosrt/dos/streams.h"
#include "dosrt/host/config_folders.h"
#include "tuneconv/channel_table.h"
#include "tuneconv/line_reader.h"
#include "tuneconv/messages.h"

namespace tuneconv {

namespace dos = dosrt::dos;

namespace {

// Always in lower case, whatever name the program was started under.
constexpr char kName[] = "tuneconv.cfg";

}  // namespace

void config_path_for(const char* program_path, char* out) {
  while (*program_path == ' ') ++program_path;
  size_t folder = dos_folder_length(program_path, std::strlen(program_path));
  out[0] = '\0';
  if (folder + sizeof kName > kConfigPathMax) return;
  std::memcpy(out, program_path, folder);
  std::memcpy(out + folder, kName, sizeof kName);
}

void config_apply_line(char* line) {
  clean_config_text(line);
  char channel = line[0];
  if (channel < '1' || channel > '3') return;
  if (line[1] != ':') {
    config_format_error();
    return;
  }
  if (channel_table_set(channel - '0', line + 2, unsigned(std::strlen(line))) != 0) no_memory_for_assignment(channel);
}

bool config_read(const char* path) {
  dos::File* f = dos::file_open(path, "r");
  if (!f) return false;
  char line[kLineBufferSize];
  while (read_line(line, f)) config_apply_line(line);
  dos::file_close(f);
  return true;
}

void config_load(const char* program_path) {
  static char beside[kConfigPathMax];
  config_path_for(program_path, beside);
  if (config_read(beside)) return;
  std::vector<std::string> others;
  for (const std::string& folder : dosrt::host::config_folders()) {
    others.push_back(folder + "/" + kName);
    if (others.back().size() < kConfigPathMax && config_read(others.back().c_str())) return;
  }
  config_missing(beside);
  no_configuration(beside, others);
}

}  // namespace tuneconv
