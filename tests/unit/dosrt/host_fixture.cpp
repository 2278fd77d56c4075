#include "tests/unit/dosrt/host_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "dosrt/dos/handles.h"
#include "dosrt/dos/process.h"
#include "dosrt/host/boundary.h"
#include "dosrt/host/console_out.h"
#include "dosrt/host/faults.h"
#include "dosrt/host/folder_cache.h"
#include "dosrt/host/run_drives.h"

namespace host_test {

EnvGuard::~EnvGuard() {
  for (auto& [name, value] : saved_) {
    if (value.first)
      ::setenv(name.c_str(), value.second.c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
}

void EnvGuard::remember(const std::string& name) {
  if (saved_.count(name)) return;
  const char* old = std::getenv(name.c_str());
  saved_[name] = {old != nullptr, old ? old : ""};
}

void EnvGuard::set(const std::string& name, const std::string& value) {
  remember(name);
  ::setenv(name.c_str(), value.c_str(), 1);
}

void EnvGuard::unset(const std::string& name) {
  remember(name);
  ::unsetenv(name.c_str());
}

void HostTest::SetUp() {
  old_cwd_ = fs::current_path();
  std::string tmpl = (fs::temp_directory_path() / "host-test-XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  dir_ = tmpl;
  fs::current_path(dir_);
  dosrt::host::forget_folders();  // what was learnt belongs to the old current folder
  dosrt::host::forget_run_drives();
  env_.unset("DOSRT_FAULT");
  use_codepage("932");
}

void HostTest::TearDown() {
  dosrt::dos::close_all_files();
  dosrt::host::forget_run_drives();
  dosrt::host::stdout_flush();
  fs::current_path(old_cwd_);
  std::error_code ec;
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(dir_, ec);
}

void HostTest::use_codepage(const std::string& codepage) {
  env_.set("DOSRT_CODEPAGE", codepage);
  dosrt::host::init_boundary();
}

void HostTest::use_faults(const std::string& setting) {
  if (setting.empty())
    env_.unset("DOSRT_FAULT");
  else
    env_.set("DOSRT_FAULT", setting);
  dosrt::host::load_faults();
}

void HostTest::write(const std::string& relative, const std::string& bytes) const {
  fs::path p = dir_ / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string HostTest::read(const std::string& relative) const {
  std::ifstream in(dir_ / relative, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::vector<std::string> HostTest::names(const std::string& relative) const {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir_ / relative)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

Capture::Capture(int fd) : fd_(fd) {
  std::string tmpl = (fs::temp_directory_path() / "host-capture-XXXXXX").string();
  int file = ::mkstemp(tmpl.data());
  file_ = tmpl;
  saved_ = ::dup(fd_);
  ::dup2(file, fd_);
  ::close(file);
}

Capture::~Capture() {
  ::dup2(saved_, fd_);
  ::close(saved_);
  ::unlink(file_.c_str());
}

std::string Capture::text() {
  std::ifstream in(file_, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace host_test
