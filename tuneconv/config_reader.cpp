#include "tuneconv/config_reader.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/config_text.h"
#include "common/dospath.h"
#include "dosrt/dos/console.h"
#include "dosrt/dos/streams.h"
#include "dosrt/host/codepage.h"
#include "dosrt/host/config_folders.h"
#include "tuneconv/channel_table.h"
#include "tuneconv/line_reader.h"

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

namespace {

void report_no_storage(char channel) {
  char message[128];
  int n = std::snprintf(message, sizeof message,
                        "tuneconv: no memory for the assignment of channel %c; it keeps its previous value\n", channel);
  dos::console_write(2, message, size_t(n));
}

}  // namespace

void config_apply_line(char* line) {
  clean_config_text(line);
  char channel = line[0];
  if (channel < '1' || channel > '3') return;
  if (line[1] != ':') {
    dos::print("%s", dosrt::host::cp932("tuneconv.cfg の書式が違います。\n"
                                        "1～3:DRVID1(チャンネル), ... ,DRVID4(チャンネル)\n"
                                        "です。\n"));
    return;
  }
  if (channel_table_set(channel - '0', line + 2, unsigned(std::strlen(line))) != 0) report_no_storage(channel);
}

bool config_read(const char* path) {
  dos::File* f = dos::file_open(path, "r");
  if (!f) return false;
  char line[kLineBufferSize];
  while (read_line(line, f)) config_apply_line(line);
  dos::file_close(f);
  return true;
}

namespace {

void note_places_looked_in(const char* beside, const std::vector<std::string>& others) {
  std::string note = std::string("tuneconv: no configuration; looked for ") + beside;
  for (const std::string& path : others) note += ", " + path;
  note += "\n";
  dos::console_write(2, note.data(), note.size());
}

}  // namespace

void config_load(const char* program_path) {
  static char beside[kConfigPathMax];
  config_path_for(program_path, beside);
  if (config_read(beside)) return;
  std::vector<std::string> others;
  for (const std::string& folder : dosrt::host::config_folders()) {
    others.push_back(folder + "/" + kName);
    if (others.back().size() < kConfigPathMax && config_read(others.back().c_str())) return;
  }
  dos::print(dosrt::host::cp932("'%s' がありません。SSGとしてコンバートします。\n"), beside);
  note_places_looked_in(beside, others);
}

}  // namespace tuneconv
