#include "tests/e2e/tuneconv/tuneconv_fixture.h"

#include <filesystem>

namespace tuneconv_e2e {

const std::string kBanner =
    "rarede -> vorx3.00 format converter tuneconv version 1.20 \n"
    "Copyright (C) the DEDEDO/VZN tool makers\n";

std::string dos_text(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string header(bool first_song, const std::string& ch1, const std::string& ch2, const std::string& ch3) {
  std::string e = first_song ? "127" : "100";
  return ".object _main\nRAREde_Ch1 = " + ch1 + ";\nRAREde_Ch2 = " + ch2 + ";\nRAREde_Ch3 = " + ch3 +
         ";\n{\n\tRAREde_Ch1\t@0@v100@e" + e + "m10;\n\tRAREde_Ch2\t@0@v100@e" + e +
         "m10;\n\tRAREde_Ch3\t@0@v100@e" + e + "m10;\n";
}

std::string no_config(const std::string& path) {
  return e2e::sj("'" + path + "' がありません。SSGとしてコンバートします。\n");
}

std::string progress(const std::string& input, const std::vector<std::string>& outputs) {
  std::string out = input + ":\n";
  for (size_t i = 0; i < outputs.size(); ++i) {
    out += "Converting " + outputs[i] + "...\r";
    out += i + 1 < outputs.size() ? "Converted  " + outputs[i] + "!  \n"
                                  : "Converted  " + outputs[i] + "! Thank you.\n";
  }
  return out;
}

Tuneconv::Tuneconv() {
  std::filesystem::create_directories(path("prog"));
  std::filesystem::copy_file(e2e::program("tuneconv"), path("prog/tuneconv"));
}

e2e::Result Tuneconv::convert(const std::vector<std::string>& args, const e2e::Options& options) const {
  e2e::Options own = options;
  own.env.try_emplace("XDG_CONFIG_HOME", path("config").string());
  return e2e::run_in(dir(), "prog/tuneconv", args, own);
}

}  // namespace tuneconv_e2e
