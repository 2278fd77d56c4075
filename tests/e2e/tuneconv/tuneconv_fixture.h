// A scratch folder with its own copy of tuneconv in prog/, so that each test
// has the configuration beside the program to itself.
#pragma once
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace tuneconv_e2e {

// The two banner lines.
extern const std::string kBanner;

// LF line ends as DOS text writes them.
std::string dos_text(const std::string& text);
// The header of an output file with the three channel assignments.
std::string header(bool first_song, const std::string& ch1 = "SSG(0)", const std::string& ch2 = "SSG(1)",
                   const std::string& ch3 = "SSG(2)");
// The console line for a missing configuration at path.
std::string no_config(const std::string& path);
// The console lines of a run over input.bgm ... the files' paths.
std::string progress(const std::string& input, const std::vector<std::string>& outputs);

class Tuneconv : public e2e::Scratch {
 public:
  Tuneconv();
  // Runs prog/tuneconv from the scratch folder (argument zero "prog/tuneconv"),
  // with the user's configuration folder config/dosrt/ unless options say otherwise.
  e2e::Result convert(const std::vector<std::string>& args, const e2e::Options& options = {}) const;
  // The banner and the line for the configuration missing beside the program
  // (argument zero is the program's full path).
  std::string banner_without_config() const { return kBanner + no_config(path("prog/tuneconv.cfg").string()); }
  // Writes prog/tuneconv.cfg.
  void config(const std::string& text) const { write("prog/tuneconv.cfg", text); }
};

}  // namespace tuneconv_e2e
