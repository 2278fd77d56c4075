// What the loader does to the machine image: a run that changes nothing
// leaves it alone, a hostile module file or setting is refused before any of
// it runs, and a kill at any moment leaves the old image or the new one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

using e2e::sj;

// What a later run could tell apart: the file's bytes, its inode and its times.
struct ImageState {
  bool exists = false;
  std::string bytes;
  ino_t inode = 0;
  timespec modified{}, changed{};

  static ImageState of(const e2e::fs::path& p) {
    ImageState s;
    struct stat st {};
    if (stat(p.c_str(), &st) != 0) return s;
    s.exists = true;
    s.bytes = e2e::read_file(p);
    s.inode = st.st_ino;
    s.modified = st.st_mtim;
    s.changed = st.st_ctim;
    return s;
  }
  bool operator==(const ImageState& o) const {
    return exists == o.exists && bytes == o.bytes && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

class MachineImage : public ::testing::Test {
 protected:
  void SetUp() override { put_fixture("probe"); }

  void kernel() { ASSERT_EQ(s.run("dosrt", {"kernel"}).status, 0); }
  void put_fixture(const std::string& name) { s.write(name + ".qdr", fixture_bytes(name)); }
  static std::string fixture_bytes(const std::string& name) { return e2e::read_file(e2e::fixture(name + ".qdr")); }
  e2e::Result drvload(const std::vector<std::string>& args, const e2e::Options& options = {}) {
    return s.run("drvload", args, options);
  }
  ImageState image() const { return ImageState::of(s.path("machine")); }

  e2e::Scratch s;
};

TEST_F(MachineImage, RunsThatChangeNothingLeaveTheImageAlone) {
  // Without an image: nothing is made, not even the lock for a usage text.
  EXPECT_EQ(drvload({}).status, 255);
  EXPECT_FALSE(s.exists("machine.lock"));
  EXPECT_EQ(drvload({"-w"}).status, 255);
  EXPECT_FALSE(s.exists("machine"));

  kernel();
  ASSERT_EQ(drvload({"probe"}).status, 0);
  const struct {
    const char* program;
    std::vector<std::string> args;
  } runs[] = {
      {"drvload", {}},                  // the usage text
      {"drvload", {"-w"}},              // switches only
      {"drvload", {"/x"}},              // an option error
      {"drvload", {"missing"}},         // a file that is not there
      {"drvload", {"probe"}},           // a driver whose ID is registered
      {"drvload", {"-w", "probe", "/ret=0"}},  // init ran, rejected, nothing kept
      {"drvstat", {}},
      {"dosrt", {"mem"}},
      {"dosrt", {"kernel"}},  // already resident
  };
  for (const auto& run : runs) {
    const ImageState before = image();
    usleep(2000);  // so that a rewrite would show in the times
    s.run(run.program, run.args);
    EXPECT_TRUE(image() == before) << run.program << " " << (run.args.empty() ? "" : run.args[0]);
  }
  // A run that does change it still commits.
  const ImageState before = image();
  EXPECT_EQ(drvload({"-w", "probe"}).status, 0);
  EXPECT_FALSE(image() == before);
}

// Refused like a file that is not found: nothing of it is printed or run,
// the drivers before it stay registered and are committed, the requests
// after it are handled, and the status is 1.
TEST_F(MachineImage, FileThatIsNoDriverModuleIsRefusedBeforeItsTitleOrCode) {
  kernel();
  const std::string good = fixture_bytes("petc");
  const auto with_word = [&](size_t at, uint16_t value) {
    std::string m = good;
    m[at] = char(value & 0xFF);
    m[at + 1] = char(value >> 8);
    return m;
  };
  put_fixture("petc");
  const uint16_t end = uint16_t(0x100 + good.size());  // one past the image
  const struct {
    const char* name;
    std::string bytes;
    const char* why;
  } refused[] = {
      {"zeros", std::string(4096, '\0'), "init entry offset 0000h lies outside"},
      {"text", std::string(300, 'x'), "init entry offset 7878h lies outside"},
      {"short", good.substr(0, 0x25), "too few for the module header"},
      {"empty", "", "too few for the module header"},
      {"initlow", with_word(0x16, 0x00FF), "init entry offset 00FFh lies outside"},
      {"initpast", with_word(0x16, end), "lies outside its image (0100h to"},
      {"titlepast", with_word(0x24, end), "title offset"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    s.write("bad.qdr", c.bytes);
    const e2e::Result r = drvload({"-w", "probe,", "bad,", "petc"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Type=SOUND-Driver\n\nloading...\rloading...\rprobe driver"), std::string::npos)
        << "nothing of the file is printed: " << r.out;
    EXPECT_NE(r.err.find("'bad.qdr' is not a driver module"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    const std::string listing = s.run("drvstat", {}).out;
    EXPECT_NE(listing.find("PROBE "), std::string::npos) << listing;
    EXPECT_NE(listing.find("PROBEE"), std::string::npos) << listing;
  }
  // A title on the image's last byte is still inside it.
  std::string last = good + "$";
  last[0x24] = char((0x100 + last.size() - 1) & 0xFF);
  last[0x25] = char((0x100 + last.size() - 1) >> 8);
  s.write("last.qdr", last);
  const e2e::Result r = drvload({"-w", "last"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 11), "loading...\r");
  EXPECT_NE(r.out.find(sj("常駐しました。")), std::string::npos) << r.out;
}

TEST_F(MachineImage, WatchdogSettingsPastTheBoundAreRefused) {
  kernel();
  for (const char* value : {"18446744073709551616", "100000000000000000000", "1000000000001"}) {
    SCOPED_TRACE(value);
    const ImageState before = image();
    e2e::Options options;
    options.env["DOSRT_WATCHDOG"] = value;
    const e2e::Result r = drvload({"probe"}, options);
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.err.find("DOSRT_WATCHDOG is not a number of instructions"), std::string::npos) << r.err;
    EXPECT_TRUE(image() == before);
  }
}

// Runs drvload in dir with a fixed environment, so that every run leaves the
// same bytes, and kills it after kill_after_ns unless that is negative.  A
// file_limit stands for a full disk: no file may grow past it.  True when it
// ended on its own with status 0.
bool run_drvload(const e2e::fs::path& dir, const std::vector<std::string>& args, long kill_after_ns,
                 rlim_t file_limit = RLIM_INFINITY) {
  const std::string machine = "DOSRT_MACHINE=" + (dir / "machine").string();
  const std::string exe = e2e::program("drvload").string();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const rlimit limit{file_limit, file_limit};
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails as on a full disk
    setrlimit(RLIMIT_FSIZE, &limit);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    char* envp[] = {const_cast<char*>("PATH=/usr/bin:/bin"), const_cast<char*>("DOSRT_CODEPAGE=932"),
                    const_cast<char*>(machine.c_str()), nullptr};
    execve(exe.c_str(), argv.data(), envp);
    _exit(127);
  }
  if (kill_after_ns >= 0) {
    const timespec pause{kill_after_ns / 1'000'000'000, kill_after_ns % 1'000'000'000};
    nanosleep(&pause, nullptr);
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long elapsed_ns(timespec from, timespec to) { return (to.tv_sec - from.tv_sec) * 1'000'000'000L + to.tv_nsec - from.tv_nsec; }

TEST_F(MachineImage, KillAtAnyMomentLeavesTheOldImageOrTheNewOne) {
  kernel();
  const std::string old_image = s.read("machine");
  const std::vector<std::string> args = {"probe"};
  timespec start{}, end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  ASSERT_TRUE(run_drvload(s.dir(), args, -1));
  clock_gettime(CLOCK_MONOTONIC, &end);
  const std::string new_image = s.read("machine");
  ASSERT_NE(new_image, old_image);

  // Kills from the start of the run on, a hundred per run's length, until
  // runs end on their own (a loaded machine makes them slower than the first).
  const long run_ns = elapsed_ns(start, end), step = run_ns / 100 + 1;
  int old_seen = 0, new_seen = 0, finished = 0;
  for (long delay = 0; finished < 3 && delay < 8 * run_ns; delay += step) {
    s.write("machine", old_image);
    finished += run_drvload(s.dir(), args, delay);
    const std::string after = s.read("machine");
    if (after == old_image)
      ++old_seen;
    else if (after == new_image)
      ++new_seen;
    else
      ADD_FAILURE() << "torn image after a kill at " << delay / 1000 << " us (" << after.size() << " bytes)";
  }
  EXPECT_GT(old_seen, 0);
  EXPECT_GT(new_seen, 0);
  // A leftover of a killed commit does not stand in the way of the next one.
  s.write("machine", old_image);
  EXPECT_TRUE(run_drvload(s.dir(), args, -1));
  EXPECT_EQ(s.read("machine"), new_image);
}

TEST_F(MachineImage, ACommitThatCannotBeWrittenKeepsThePreviousImage) {
  kernel();
  const ImageState before = image();
  for (rlim_t limit : {rlim_t(0), rlim_t(4096), rlim_t(64 * 1024)}) {
    SCOPED_TRACE(limit);
    EXPECT_FALSE(run_drvload(s.dir(), {"probe"}, -1, limit));
    EXPECT_TRUE(image() == before);
    EXPECT_FALSE(s.exists("machine.new"));
  }
  // With room again the same run is committed.
  EXPECT_TRUE(run_drvload(s.dir(), {"probe"}, -1));
  EXPECT_FALSE(image() == before);
}

}  // namespace
