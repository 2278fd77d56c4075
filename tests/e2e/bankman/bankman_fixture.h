// Sound objects and libraries built byte by byte, and a scratch folder with
// its own TMP folder for running bankman.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/types.h>

#include "tests/support/e2e.h"

namespace bankman_e2e {

// The banner lines every run prints first.
extern const std::string kBanner;
// The usage text.
extern const std::string kUsage;
// The library header without its six time bytes (text, then 16 zeros follow).
std::string header_text();

// A sound object file: signature, header text, its NUL, the driver ID (with a
// NUL when shorter than 16 characters) and the body.
std::string object(const std::string& id, const std::string& body = "body", const std::string& text = "title");

struct Entry {
  Entry(std::string n, std::string o, std::string i = "") : name(std::move(n)), object(std::move(o)), id(std::move(i)) {}
  std::string name;    // object name
  std::string object;  // the object's bytes
  std::string id;      // driver ID (taken from the object when empty)
};
// One library entry: marker, header (zero padded), object.
std::string entry_bytes(const Entry& e);
// A whole library with the given time bytes.
std::string library(const std::vector<Entry>& entries, const std::string& time = std::string(6, '\0'));
// The library without its six time bytes, for comparing with library().
std::string without_time(const std::string& library);

// The listing a run prints for those entries.
std::string listing(const std::vector<Entry>& entries);

// Run options that only add environment settings.
e2e::Options with_env(std::map<std::string, std::string> env);

class Bankman : public e2e::Scratch {
 public:
  Bankman();
  // Runs bankman with TMP set to the folder tmp/ of the scratch folder and
  // the clock fixed at 2024-02-29 13:45:07 (unless options say otherwise).
  e2e::Result run(const std::vector<std::string>& args, e2e::Options options = {}) const;
  // The temporary file's host path.
  std::string temporary() const { return path("tmp/$bnktmp$.$$$").string(); }
  // The "name:" line and the banner before it.
  static std::string start(const std::string& library = "music.lis") { return kBanner + library + ":\n"; }
  // Starts bankman as run() does, without waiting for it: standard output
  // goes nowhere, standard error into the file err_file of the scratch
  // folder (when given).
  pid_t spawn(const std::vector<std::string>& args, const std::string& err_file = "") const;
  // Waits for a spawned run and gives its exit status, 128 + signal when a
  // signal ended it; a run still going after `seconds` is killed (-1).
  static int wait_for(pid_t pid, int seconds = 30);
  // Checks that the library file holds exactly entries, with the time bytes
  // of run()'s clock.
  ::testing::AssertionResult holds(const std::string& file, const std::vector<Entry>& entries) const;
  // The run ended with message and status 1, the library still holds
  // library_bytes and the temporary file is gone.
  void expect_fatal(const e2e::Result& r, const std::string& message, const std::string& library_bytes) const;
};

}  // namespace bankman_e2e
