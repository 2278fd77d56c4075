#include "tuneconv/config_reader.h"

#include <cstdio>
#include <cstring>

#include "common/config_text.h"
#include "common/dospath.h"
#include "dosrt/dos/console.h"
#include "dosrt/dos/files.h"
#include "dosrt/host/codepage.h"
#include "tuneconv/channel_table.h"
#include "tuneconv/line_reader.h"

namespace dos = dosrt::dos;

void config_path_for(const char* program_path, char* out) {
  static const char kName[] = "tuneconv.cfg";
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
    dos::print("%s", dosrt::cp932("tuneconv.cfg の書式が違います。\n"
                                  "1～3:DRVID1(チャンネル), ... ,DRVID4(チャンネル)\n"
                                  "です。\n"));
    return;
  }
  if (channel_table_set(channel - '0', line + 2, unsigned(std::strlen(line))) != 0) report_no_storage(channel);
}

void config_read(const char* path) {
  dos::File* f = dos::file_open(path, "r");
  if (!f) {
    dos::print(dosrt::cp932("'%s' がありません。SSGとしてコンバートします。\n"), path);
    return;
  }
  char line[kLineBufferSize];
  while (read_line(line, f)) config_apply_line(line);
  dos::file_close(f);
}
