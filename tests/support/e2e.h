// End-to-end test support: runs a real program in a scratch folder and
// returns what it printed, its status and the folder it worked in.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

struct Result {
  std::string out;  // standard output, bytes as written (CP932 in 932 mode)
  std::string err;  // standard error
  int status = -1;  // exit status; 128 + signal when killed by one
  fs::path dir;     // the folder it ran in
};

struct Options {
  std::map<std::string, std::string> env;  // added to (or replacing) the base environment
  std::vector<std::string> unset;          // removed from the base environment
  std::string input;                       // standard input
  bool input_stays_open = false;           // standard input gives no end after input, until the run ends
  fs::path cwd;                            // relative to the scratch folder; empty: the folder itself
  int timeout_seconds = 60;
};

// The path of a built program (drvload, bankman, dosrt, ...).
fs::path program(const std::string& name);
// The path of a built fixture (an assembled driver, say).
fs::path fixture(const std::string& name);
// A file of the source tree, by its path from the project's root.
fs::path source(const std::string& relative);

// UTF-8 text as CP932 bytes: expected console text is written readable in the
// test and compared as the bytes the program prints.
std::string sj(const std::string& utf8);

// Runs any executable with the given arguments in dir.  The base environment
// is PATH=/usr/bin:/bin, LANG=C, DOSRT_CODEPAGE=932 and DOSRT_MACHINE=<dir>/machine.
Result run_in(const fs::path& dir, const fs::path& exe, const std::vector<std::string>& args,
              const Options& options = {});
// Starts exe as run_in() does, without waiting for it: standard input and
// output go nowhere, standard error into err_path (when given).
pid_t spawn_in(const fs::path& dir, const fs::path& exe, const std::vector<std::string>& args,
               const Options& options = {}, const fs::path& err_path = {});
// Waits for a spawned run and gives its exit status, 128 + signal when a
// signal ended it; a run still going after `seconds` is killed (-1).
int wait_for(pid_t pid, int seconds = 30);

// A scratch folder of its own for one test, removed afterwards.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const fs::path& dir() const { return dir_; }
  fs::path path(const std::string& relative) const { return dir_ / relative; }
  // Writes bytes to a file (folders made as needed).
  void write(const std::string& relative, const std::string& bytes) const;
  std::string read(const std::string& relative) const;
  bool exists(const std::string& relative) const;
  // Runs a built program by name (see program()) in this folder.
  Result run(const std::string& name, const std::vector<std::string>& args, const Options& options = {}) const;

 private:
  fs::path dir_;
};

// ASCII letters in upper case, as DOS's directory search shows names.
std::string upper(std::string text);

// Reads a whole host file (empty when missing).
std::string read_file(const fs::path& p);

}  // namespace e2e
