#include "tuneconv/config_reader.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/dospath.h"
#include "dosrt/dos/streams.h"
#include "dosrt/host/config_folders.h"
#include "tuneconv/channel_table.h"
#include "tuneconv/format/config_line.h"
#include "tuneconv/format/line_reader.h"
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
  const ConfigLine parsed = parse_config_line(line);
  if (parsed.kind == ConfigLineKind::kMalformed) config_format_error();
  if (parsed.kind != ConfigLineKind::kSetting) return;
  // The storage asked for is as long as the cleaned line, digit and colon included.
  if (channel_table_set(parsed.channel, parsed.assignment, unsigned(std::strlen(line))) != 0)
    no_memory_for_assignment(char('0' + parsed.channel));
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
