#include "tuneconv/messages.h"

#include "dosrt/dos/console.h"
#include "dosrt/host/codepage.h"

namespace tuneconv {

namespace dos = dosrt::dos;
using dosrt::host::cp932;

namespace {

constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 20;
constexpr char kVersionSuffix = ' ';

// A note for standard error, a line of its own.
void note(const std::string& line) {
  const std::string text = "tuneconv: " + line + "\n";
  dos::console_write(2, text.data(), text.size());
}

}  // namespace

void banner() {
  dos::print("rarede -> vorx3.00 format converter tuneconv version %1d.%02d%c\n", kVersionMajor, kVersionMinor,
             kVersionSuffix);
  dos::print("Copyright (C) the DEDEDO/VZN tool makers\n");
}

void usage() { dos::print("usage ; tuneconv [filename].bgm\n"); }

void config_format_error() {
  dos::print("%s", cp932("tuneconv.cfg の書式が違います。\n"
                         "1～3:DRVID1(チャンネル), ... ,DRVID4(チャンネル)\n"
                         "です。\n"));
}

void config_missing(const char* path) { dos::print(cp932("'%s' がありません。SSGとしてコンバートします。\n"), path); }

void cant_open_file(const char* path) { dos::print("Can't open file '%s'\n", path); }

void cant_create_file(const char* path) { dos::print("Can't creat file '%s'\n", path); }

void cant_write_file(const char* path) { dos::print("Can't write file '%s'\n", path); }

void conversion_heading(const char* input_path) { dos::print("%s:\n", input_path); }

void converting(const char* output_path) { dos::print("Converting %s...\r", output_path); }

void converted(const char* output_path) { dos::print("Converted  %s!  \n", output_path); }

void converted_last(const char* output_path) { dos::print("Converted  %s! Thank you.\n", output_path); }

void line_problem(const char* input_path, long line, LineProblem problem) {
  dos::print("%s(L%05ld):", input_path, line);
  switch (problem) {
    case LineProblem::kBadNParameter: dos::print("%s", cp932("n のパラメータが 0,1 ではありません。\n")); return;
    case LineProblem::kTooManyChannels: dos::print("%s", cp932("チャンネル数が 3チャンネルを越えています。\n")); return;
  }
}

void no_memory_for_assignment(char channel) {
  note(std::string("no memory for the assignment of channel ") + channel + "; it keeps its previous value");
}

void no_configuration(const char* beside, const std::vector<std::string>& others) {
  std::string line = std::string("no configuration; looked for ") + beside;
  for (const std::string& path : others) line += ", " + path;
  note(line);
}

}  // namespace tuneconv
