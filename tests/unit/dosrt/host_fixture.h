// A scratch folder as the current folder, a chosen code page, and a clean
// file layer for each test of the host boundary.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace host_test {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
 public:
  ~EnvGuard();
  void set(const std::string& name, const std::string& value);
  void unset(const std::string& name);

 private:
  void remember(const std::string& name);
  std::map<std::string, std::pair<bool, std::string>> saved_;
};

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Chooses the code page ("932" or "utf-8") and starts the boundary afresh.
  void use_codepage(const std::string& codepage);
  // Sets DOSRT_FAULT (empty: none) and restarts the fault counters.
  void use_faults(const std::string& setting);

  fs::path path(const std::string& relative) const { return dir_ / relative; }
  void write(const std::string& relative, const std::string& bytes) const;
  std::string read(const std::string& relative) const;
  // The names in a folder of the scratch folder, sorted.
  std::vector<std::string> names(const std::string& relative = ".") const;

  EnvGuard env_;
  fs::path dir_;

 private:
  fs::path old_cwd_;
};

// Everything written to a host file descriptor while it lives.
class Capture {
 public:
  explicit Capture(int fd);
  ~Capture();
  std::string text();

 private:
  int fd_, saved_;
  std::string file_;
};

}  // namespace host_test
