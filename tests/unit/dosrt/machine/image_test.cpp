// The persistent machine: where it lives, its lock, its atomic commit, and
// what happens to missing and damaged images.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "dosrt/base/memory.h"
#include "dosrt/devices/pc.h"
#include "dosrt/dos/memory_services.h"
#include "dosrt/machine/bios_data_area.h"
#include "dosrt/machine/device_state.h"
#include "dosrt/machine/image.h"
#include "dosrt/machine/image_folder.h"
#include "dosrt/machine/image_format.h"
#include "dosrt/machine/interrupts.h"
#include "dosrt/machine/mcb.h"
#include "tests/support/test_folder.h"
#include "tests/unit/dosrt/chain_fixture.h"

namespace {

using namespace dosrt;
namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void spit(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

mode_t mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

// Runs body in a child process (the lock is held until a process ends) and
// returns its exit status.
int in_child(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Takes a named block at the top of memory, so a test can tell machines apart.
void mark_machine(const char* name) {
  uint16_t seg = 0;
  dos::set_strategy(dos::kLastFit);
  ASSERT_EQ(dos::allocate(1, &seg, nullptr), dos::kOk);
  dos::set_strategy(dos::kFirstFit);
  machine::Mcb{uint16_t(seg - 1)}.set_name(name);
}

// The names of the named blocks, lowest first.
std::string block_names() {
  std::string names;
  machine::walk_chain([&](machine::Mcb m) {
    if (m.name().empty()) return true;
    if (!names.empty()) names += ' ';
    names += m.name();
    return true;
  });
  return names;
}

class Image : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test_support::test_folder("image");
    image = dir / "machine";
    setenv("DOSRT_MACHINE", image.c_str(), 1);
    setenv("DOSRT_MEMORY", "128", 1);
  }
  void TearDown() override {
    machine::release_persistent_machine();
    unsetenv("DOSRT_MACHINE");
    unsetenv("DOSRT_MEMORY");
    fs::remove_all(dir);
  }
  // An image holding a machine marked `name`.
  void save_machine(const char* name) {
    machine::load_persistent_machine(machine::ImageLock::kExclusive);
    mark_machine(name);
    machine::commit_persistent_machine();
    machine::release_persistent_machine();
  }
  fs::path dir, image;
};

TEST_F(Image, PathComesFromTheEnvironment) {
  EXPECT_EQ(machine::persistent_machine_path(), image.string());
  unsetenv("DOSRT_MACHINE");
  setenv("XDG_RUNTIME_DIR", "/run/user/77", 1);
  EXPECT_EQ(machine::persistent_machine_path(), "/run/user/77/dosrt/machine");
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(machine::persistent_machine_path(), "/tmp/dosrt-" + std::to_string(getuid()) + "/machine");
}

TEST_F(Image, MissingImageIsAFreshMachine) {
  base::memory().fill(base::FarPtr{0, 0}, 0xAA, 0x10000);
  machine::load_persistent_machine(machine::ImageLock::kShared);
  EXPECT_EQ(machine_test::chain(), "0081:1F7F:free");
  EXPECT_FALSE(fs::exists(image));
  machine::load_persistent_machine(machine::ImageLock::kExclusive);
  EXPECT_EQ(machine_test::chain(), "0081:1F7F:free");
  EXPECT_FALSE(fs::exists(image)) << "nothing is written before the commit";
}

TEST_F(Image, ReaderOfAMissingFolderLeavesNoTrace) {
  setenv("DOSRT_MACHINE", (dir / "sub" / "machine").c_str(), 1);
  machine::load_persistent_machine(machine::ImageLock::kShared);
  EXPECT_EQ(machine_test::chain(), "0081:1F7F:free");
  EXPECT_FALSE(fs::exists(dir / "sub"));
}

TEST_F(Image, CommitKeepsTheMachineForTheNextRun) {
  save_machine("FIRST");
  EXPECT_EQ(fs::file_size(image), machine::image_format::kFileSize);
  EXPECT_EQ(mode_of(image), 0600u);
  EXPECT_FALSE(fs::exists(dir / "machine.new"));
  machine_test::boot(640);
  machine::load_persistent_machine(machine::ImageLock::kShared);
  EXPECT_EQ(block_names(), "FIRST");
  EXPECT_EQ(machine::memory_top_seg(), 0x2000) << "the size is the image's, not DOSRT_MEMORY's";
}

TEST_F(Image, NewFoldersAndTheImageArePrivateWhateverTheUmask) {
  unsetenv("DOSRT_MACHINE");
  setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
  mode_t old = umask(0);
  save_machine("X");
  umask(old);
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(mode_of(dir / "run"), 0700u);
  EXPECT_EQ(mode_of(dir / "run" / "dosrt"), 0700u);
  EXPECT_EQ(mode_of(dir / "run" / "dosrt" / "machine"), 0600u);
  EXPECT_EQ(mode_of(dir / "run" / "dosrt" / "machine.lock"), 0600u);
}

TEST_F(Image, RunThatEndsWithoutCommitLeavesTheOldImage) {
  save_machine("OLD");
  std::string before = slurp(image);
  EXPECT_EQ(in_child([] {
              machine::load_persistent_machine(machine::ImageLock::kExclusive);
              mark_machine("NEW");
              return 0;  // a crash or a fatal error: no commit
            }),
            0);
  EXPECT_EQ(slurp(image), before);
}

TEST_F(Image, LeftoverOfACommitThatDiedIsReplaced) {
  save_machine("OLD");
  spit(dir / "machine.new", "half a machine");
  machine::load_persistent_machine(machine::ImageLock::kExclusive);
  EXPECT_EQ(block_names(), "OLD");
  mark_machine("NEW");
  machine::commit_persistent_machine();
  EXPECT_FALSE(fs::exists(dir / "machine.new"));
  machine::release_persistent_machine();
  machine::load_persistent_machine(machine::ImageLock::kShared);
  EXPECT_EQ(block_names(), "NEW OLD");
}

TEST_F(Image, ExclusiveRunsTakeTurns) {
  save_machine("START");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t first = fork();
  if (first == 0) {
    machine::load_persistent_machine(machine::ImageLock::kExclusive);
    (void)!write(ready[1], "x", 1);
    usleep(200 * 1000);
    mark_machine("FIRST");
    machine::commit_persistent_machine();
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  // The second run waits for the first one's commit and builds on it.
  EXPECT_EQ(in_child([] {
              machine::load_persistent_machine(machine::ImageLock::kExclusive);
              return block_names() == "FIRST START" ? 0 : 1;
            }),
            0);
  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_EQ(status, 0);
}

TEST_F(Image, ReadersShareTheLock) {
  save_machine("START");
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t reader = fork();
  if (reader == 0) {
    machine::load_persistent_machine(machine::ImageLock::kShared);
    (void)!write(ready[1], "x", 1);
    char c;
    (void)!read(done[0], &c, 1);
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  machine::load_persistent_machine(machine::ImageLock::kShared);  // would hang if readers excluded each other
  EXPECT_EQ(block_names(), "START");
  machine::release_persistent_machine();
  (void)!write(done[1], "x", 1);
  waitpid(reader, nullptr, 0);
}

// What a commit writes: only a machine the next run could tell from the one
// this run found.  Free memory is not part of that.
TEST_F(Image, CommitWritesOnlyAChangedMachine) {
  const struct {
    const char* name;
    std::function<void()> edit;
    bool changed;
  } rows[] = {
      {"nothing", [] {}, false},
      {"a block taken, written and given back",
       [] {
         uint16_t seg = 0;
         ASSERT_EQ(dos::allocate(0x100, &seg, nullptr), dos::kOk);
         base::memory().fill(base::FarPtr{0, seg}, 0x5A, 0x1000);
         ASSERT_EQ(dos::free_block(seg), dos::kOk);
         machine::merge_free_blocks();
       },
       false},
      {"bytes in free memory",
       [] {
         base::memory().fill(base::FarPtr{0, 0x1000}, 0x77, 0x100);
       },
       false},
      {"a vector",
       [] {
         machine::set_vector(0x60, base::FarPtr{0x1234, 0x5678});
       },
       true},
      {"a block kept", [] { mark_machine("NEW"); }, true},
      {"a byte of a kept block", [] { base::memory().write8(0x1FFF, 0, 0x42); }, true},
      {"a byte past conventional memory", [] { base::memory().write8(0xB000, 0, 1); }, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove(image);
    save_machine("OLD");
    struct stat before {};
    ASSERT_EQ(stat(image.c_str(), &before), 0);
    const std::string bytes = slurp(image);
    machine::load_persistent_machine(machine::ImageLock::kExclusive);
    row.edit();
    machine::commit_persistent_machine();
    machine::release_persistent_machine();
    struct stat after {};
    ASSERT_EQ(stat(image.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino != before.st_ino, row.changed);
    EXPECT_EQ(slurp(image) != bytes, row.changed);
  }
  // A missing image stays missing unless the fresh machine was changed.
  for (bool change : {false, true}) {
    fs::remove(image);
    machine::load_persistent_machine(machine::ImageLock::kExclusive);
    if (change) mark_machine("NEW");
    machine::commit_persistent_machine();
    machine::release_persistent_machine();
    EXPECT_EQ(fs::exists(image), change);
  }
}

// What a driver programmed into the chips outlives the run; the tick count
// does not: each run takes it from the host's clock.
TEST_F(Image, TheChipsKeepTheirProgrammingAndTheTickComesFromTheClock) {
  devices::Board& board = devices::board();
  machine::load_persistent_machine(machine::ImageLock::kExclusive);
  machine::start_hardware();
  board.write(0x21, 0xBC);  // line 1 closed, line 6 too
  board.write(0xA1, 0xEF);  // line 12 open
  board.write(0x43, 0x34);  // counter 0: mode 2, 100 Hz
  board.write(0x40, 0x9C);
  board.write(0x40, 0x2E);
  board.write(0x61, 0x03);
  machine::BiosDataArea{}.set_tick_count(12345);
  machine::commit_persistent_machine();
  machine::release_persistent_machine();

  devices::pc().power_on();
  EXPECT_EQ(board.read(0x21), 0xB8);
  setenv("DOSRT_CLOCK", "2024-01-02 12:00:00", 1);
  machine::load_persistent_machine(machine::ImageLock::kShared);
  machine::start_hardware();
  unsetenv("DOSRT_CLOCK");
  EXPECT_EQ(board.read(0x21), 0xBC);
  EXPECT_EQ(board.read(0xA1), 0xEF);
  const auto counter = devices::pc().timer.programming(0);
  EXPECT_EQ(counter.mode, 2);
  EXPECT_EQ(counter.count, 0x2E9Cu);
  EXPECT_EQ(board.read(0x61) & 0x0F, 0x03);
  EXPECT_EQ(machine::BiosDataArea{}.tick_count(), machine::bda::kTicksPerDay / 2) << "noon";
  machine::release_persistent_machine();

  // A run that leaves the chips as it found them leaves the image alone,
  // whatever the tick did.
  struct stat before {}, after {};
  ASSERT_EQ(stat(image.c_str(), &before), 0);
  machine::load_persistent_machine(machine::ImageLock::kExclusive);
  machine::start_hardware();
  machine::BiosDataArea{}.set_tick_count(777);
  machine::BiosDataArea{}.set_midnight(1);
  machine::commit_persistent_machine();
  machine::release_persistent_machine();
  ASSERT_EQ(stat(image.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(Image, ImageIsWrittenSparseAndADenseOneReadsTheSame) {
  save_machine("KEPT");
  struct stat st {};
  ASSERT_EQ(stat(image.c_str(), &st), 0);
  EXPECT_EQ(size_t(st.st_size), machine::image_format::kFileSize);
  EXPECT_LT(st.st_blocks * 512, 64 * 1024) << "free memory is written as holes";
  machine::load_persistent_machine(machine::ImageLock::kShared);
  const std::string sparse(reinterpret_cast<const char*>(base::memory().raw()), base::kMemorySize);
  machine::release_persistent_machine();
  // An image with every byte written (as earlier runs wrote them) loads alike.
  const std::string bytes = slurp(image);
  fs::remove(image);
  spit(image, bytes);
  base::memory().fill(base::FarPtr{0, 0}, 0xAA, 0x10000);
  machine::load_persistent_machine(machine::ImageLock::kShared);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(base::memory().raw()), base::kMemorySize), sparse);
  EXPECT_EQ(block_names(), "KEPT");
}

struct Damage {
  const char* name;
  std::function<void(std::string&)> apply;
  const char* message;
};

// Where the first control block and the last one (of the marked top block) sit in the file.
const size_t kMcb0 = machine::image_format::kHeaderSize + 0x800;
const size_t kLastMcb = machine::image_format::kHeaderSize + 0x1FFE0;

const Damage kDamages[] = {
    {"WrongMagic", [](std::string& s) { s[0] = 'X'; }, "not a machine image"},
    {"WrongVersion", [](std::string& s) { s[8] = 2; }, "version 2"},
    {"WrongMemorySize", [](std::string& s) { s[14] = 2; }, "wrong header or memory size"},
    {"Truncated", [](std::string& s) { s.resize(s.size() - 1); }, "wrong size"},
    {"TooLong", [](std::string& s) { s += '\0'; }, "wrong size"},
    {"Empty", [](std::string& s) { s.clear(); }, "wrong size"},
    {"NoRuntimeVariables", [](std::string& s) { s[machine::image_format::kHeaderSize + 0x500] = 0; },
     "variables are missing"},
    {"BrokenMark", [](std::string& s) { s[kMcb0] = 'Q'; }, "broken at segment 0080"},
    {"ChainPastTheTop", [](std::string& s) { s[kMcb0 + 4] = char(0x7F); }, "past the top"},
    {"ChainShortOfTheTop", [](std::string& s) { s[kLastMcb + 3] = 0; }, "ends below the top"},
};

class DamagedImage : public Image, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedImage, IsRefusedWithStatus255AndLeftAsItWas) {
  save_machine("X");
  std::string bytes = slurp(image);
  GetParam().apply(bytes);
  spit(image, bytes);
  for (machine::ImageLock lock : {machine::ImageLock::kShared, machine::ImageLock::kExclusive})
    EXPECT_EXIT(machine::load_persistent_machine(lock), ::testing::ExitedWithCode(255),
                std::string("dosrt: the machine image .* is damaged: .*") + GetParam().message);
  EXPECT_EQ(slurp(image), bytes);
}

INSTANTIATE_TEST_SUITE_P(Load, DamagedImage, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Image, FolderInPlaceOfTheImageIsRefused) {
  fs::create_directory(image);
  EXPECT_EXIT(machine::load_persistent_machine(machine::ImageLock::kShared), ::testing::ExitedWithCode(255),
              "is damaged: not a regular file");
  EXPECT_TRUE(fs::is_directory(image));
}

TEST_F(Image, ReaderNeedsNoWriteAccessToTheLock) {
  save_machine("KEPT");
  chmod((dir / "machine.lock").c_str(), 0400);
  if (access((dir / "machine.lock").c_str(), W_OK) == 0) GTEST_SKIP() << "the file modes do not bind this user";
  machine::load_persistent_machine(machine::ImageLock::kShared);
  EXPECT_EQ(block_names(), "KEPT");
}

TEST_F(Image, BrokenChainIsNeverCommitted) {
  save_machine("OLD");
  std::string before = slurp(image);
  machine::load_persistent_machine(machine::ImageLock::kExclusive);
  base::memory().write8(machine::first_mcb_seg(), 0, 'Q');
  EXPECT_EXIT(machine::commit_persistent_machine(), ::testing::ExitedWithCode(255),
              "not saved: memory control chain broken");
  EXPECT_EQ(slurp(image), before);
}

TEST_F(Image, PrivateFolderCheckRefusesSharedOrForeignFolders) {
  struct Row { const char* name; mode_t mode; bool link; const char* message; };
  const Row rows[] = {
      {"group", 0720, false, "others may write"},
      {"world", 0757, false, "others may write"},
      {"sticky", 01777, false, "others may write"},
      {"link", 0700, true, "not a folder"},
  };
  for (const Row& r : rows) {
    fs::path target = dir / r.name;
    fs::create_directory(target);
    chmod(target.c_str(), r.mode);
    fs::path checked = target;
    if (r.link) {
      checked = dir / (std::string(r.name) + "-link");
      fs::create_directory_symlink(target, checked);
    }
    EXPECT_EXIT(machine::check_private_folder(checked.string()), ::testing::ExitedWithCode(255), r.message) << r.name;
  }
  fs::create_directory(dir / "private");
  chmod((dir / "private").c_str(), 0700);
  machine::check_private_folder((dir / "private").string());  // returns
  if (getuid() == 0) {  // only the superuser can give a folder away
    fs::create_directory(dir / "foreign");
    chmod((dir / "foreign").c_str(), 0700);
    ASSERT_EQ(chown((dir / "foreign").c_str(), 65534, 65534), 0);
    EXPECT_EXIT(machine::check_private_folder((dir / "foreign").string()), ::testing::ExitedWithCode(255),
                "belongs to another user");
  }
}

}  // namespace
