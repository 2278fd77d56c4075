#include "tests/support/e2e.h"

#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {

fs::path program(const std::string& name) { return fs::path(DOSRT_BIN_DIR) / name; }
fs::path fixture(const std::string& name) { return fs::path(DOSRT_FIXTURE_DIR) / name; }
fs::path source(const std::string& relative) { return fs::path(DOSRT_SOURCE_DIR) / relative; }

std::string sj(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == iconv_t(-1)) throw std::runtime_error("iconv cannot convert to CP932");
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t in_left = utf8.size();
  char* o = out.data();
  size_t out_left = out.size();
  size_t r = iconv(cd, &in, &in_left, &o, &out_left);
  iconv_close(cd);
  if (r == size_t(-1)) throw std::runtime_error("text not representable in CP932: " + utf8);
  out.resize(out.size() - out_left);
  return out;
}

std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

namespace {

std::vector<std::string> environment(const fs::path& dir, const Options& options) {
  std::map<std::string, std::string> env = {
      {"PATH", "/usr/bin:/bin"},
      {"LANG", "C"},
      {"DOSRT_CODEPAGE", "932"},
      {"DOSRT_MACHINE", (dir / "machine").string()},
      // The site's configuration folders of the host stay out of the tests.
      {"XDG_CONFIG_DIRS", (dir / "xdg-site").string()},
  };
  for (const char* keep : {"HOME", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TZ"})
    if (const char* v = std::getenv(keep)) env[keep] = v;
  for (const auto& [k, v] : options.env) env[k] = v;
  for (const auto& k : options.unset) env.erase(k);
  std::vector<std::string> out;
  for (const auto& [k, v] : env) out.push_back(k + "=" + v);
  return out;
}

void drain(int fd, std::string& into, bool& open) {
  char buf[65536];
  ssize_t n = ::read(fd, buf, sizeof buf);
  if (n > 0) into.append(buf, size_t(n));
  else if (n == 0 || (errno != EINTR && errno != EAGAIN)) open = false;
}

}  // namespace

Result run_in(const fs::path& dir, const fs::path& exe, const std::vector<std::string>& args, const Options& options) {
  Result result;
  result.dir = dir;
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) throw std::runtime_error("pipe failed");
  std::vector<std::string> env = environment(dir, options);
  fs::path cwd = options.cwd.empty() ? dir : dir / options.cwd;
  // The input is typed before the program starts, as far as the pipe holds
  // it, so that a program asking whether a key waits always finds it there.
  fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
  size_t written = 0;
  while (written < options.input.size()) {
    ssize_t w = ::write(in_pipe[1], options.input.data() + written, options.input.size() - written);
    if (w <= 0) break;
    written += size_t(w);
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    execve(exe.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  signal(SIGPIPE, SIG_IGN);
  bool in_open = true, out_open = true, err_open = true;
  if (written >= options.input.size() && !options.input_stays_open) {
    close(in_pipe[1]);
    in_open = false;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
  bool timed_out = false;
  while (out_open || err_open) {
    pollfd fds[3];
    int n = 0;
    int out_i = -1, err_i = -1, in_i = -1;
    if (out_open) { fds[n] = {out_pipe[0], POLLIN, 0}; out_i = n++; }
    if (err_open) { fds[n] = {err_pipe[0], POLLIN, 0}; err_i = n++; }
    if (in_open && written < options.input.size()) {
      fds[n] = {in_pipe[1], POLLOUT, 0};
      in_i = n++;
    }
    int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    if (left <= 0) { timed_out = true; break; }
    if (poll(fds, nfds_t(n), left) < 0 && errno != EINTR) break;
    if (out_i >= 0 && fds[out_i].revents) drain(out_pipe[0], result.out, out_open);
    if (err_i >= 0 && fds[err_i].revents) drain(err_pipe[0], result.err, err_open);
    if (in_i >= 0 && fds[in_i].revents) {
      ssize_t w = ::write(in_pipe[1], options.input.data() + written, options.input.size() - written);
      if (w > 0) written += size_t(w);
      if (w < 0 && errno != EAGAIN && errno != EINTR) written = options.input.size();
      if (written >= options.input.size() && !options.input_stays_open) {
        close(in_pipe[1]);
        in_open = false;
      }
    }
  }
  if (in_open) close(in_pipe[1]);
  if (timed_out) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(out_pipe[0]);
  close(err_pipe[0]);
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) result.status = 128 + WTERMSIG(status);
  if (timed_out) result.err += "\n[e2e: killed after timeout]\n";
  return result;
}

pid_t spawn_in(const fs::path& dir, const fs::path& exe, const std::vector<std::string>& args, const Options& options,
               const fs::path& err_path) {
  std::vector<std::string> env = environment(dir, options);
  fs::path cwd = options.cwd.empty() ? dir : dir / options.cwd;
  std::string err = err_path.empty() ? "/dev/null" : err_path.string();
  std::vector<char*> argv{const_cast<char*>(exe.c_str())}, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDWR);
    int to = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (chdir(cwd.c_str()) != 0 || null < 0 || to < 0) _exit(126);
    dup2(null, 0);
    dup2(null, 1);
    dup2(to, 2);
    execve(exe.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

int wait_for(pid_t pid, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Scratch::Scratch() {
  fs::path base = fs::temp_directory_path();
  std::string tmpl = (base / "dosrt-e2e-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = fs::canonical(tmpl);
}

Scratch::~Scratch() {
  std::error_code ec;
  // Tests may leave read-only files or folders behind; make them removable first.
  for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(dir_, ec);
}

void Scratch::write(const std::string& relative, const std::string& bytes) const {
  fs::path p = dir_ / relative;
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string Scratch::read(const std::string& relative) const { return read_file(dir_ / relative); }

bool Scratch::exists(const std::string& relative) const {
  std::error_code ec;
  return fs::exists(fs::symlink_status(dir_ / relative, ec));
}

Result Scratch::run(const std::string& name, const std::vector<std::string>& args, const Options& options) const {
  return run_in(dir_, program(name), args, options);
}

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

}  // namespace e2e
