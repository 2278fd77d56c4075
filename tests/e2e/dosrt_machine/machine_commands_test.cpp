// dosrt boot and dosrt mem on the persistent machine.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "dosrt/dos/memory_services.h"
#include "dosrt/dos/process.h"
#include "dosrt/machine/image.h"
#include "dosrt/machine/mcb.h"
#include "tests/support/e2e.h"

namespace {

using namespace dosrt;

e2e::Options small_machine() {
  e2e::Options o;
  o.env["DOSRT_MEMORY"] = "128";
  return o;
}
const e2e::Options k128 = small_machine();

const char* const kFreshListing =
    "Block     Bytes  Owner     Name\n"
    "0081     129008  free\n"
    "Free: 129008 bytes in 1 block, largest 129008 bytes\n";

TEST(Boot, WritesAFreshPrivateImageAndSaysWhere) {
  e2e::Scratch s;
  e2e::Result r = s.run("dosrt", {"boot"}, k128);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Booted a fresh machine with 128 KiB of conventional memory: " + s.path("machine").string() + "\n");
  EXPECT_EQ(r.err, "");
  struct stat st {};
  ASSERT_EQ(stat(s.path("machine").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  r = s.run("dosrt", {"mem"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kFreshListing);
}

TEST(Boot, ReplacesADamagedImageThatMemRefuses) {
  e2e::Scratch s;
  s.write("machine", "not a machine");
  e2e::Result r = s.run("dosrt", {"mem"});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("dosrt: the machine image " + s.path("machine").string() + " is damaged: wrong size"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(s.read("machine"), "not a machine");
  r = s.run("dosrt", {"boot"}, k128);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(s.run("dosrt", {"mem"}).out, kFreshListing);
}

// A FIFO planted as the image or as its lock is refused at once, never
// waited for (no run could end while it waits for a writer).
TEST(Mem, AFifoAsTheImageOrItsLockIsRefusedWithoutWaiting) {
  struct Case {
    const char* fifo;
    const char* message;
  } cases[] = {
      {"machine", " is damaged: not a regular file"},
      {"machine.lock", "cannot use the machine lock "},
  };
  for (const Case& c : cases) {
    e2e::Scratch s;
    ASSERT_EQ(mkfifo(s.path(c.fifo).c_str(), 0600), 0);
    e2e::Options options;
    options.timeout_seconds = 10;
    for (const char* program : {"drvstat", "drvload"}) {
      e2e::Result r = program[3] == 's' ? s.run("drvstat", {}, options) : s.run("dosrt", {"mem"}, options);
      EXPECT_EQ(r.status, 255) << c.fifo << " " << program << ": " << r.err;
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
  }
}

TEST(Mem, MissingImageListsAFreshMachineAndSavesNothing) {
  e2e::Scratch s;
  e2e::Result r = s.run("dosrt", {"mem"}, k128);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kFreshListing);
  EXPECT_FALSE(s.exists("machine"));
}

TEST(Mem, NamesOwnersAndMarksFreeBlocks) {
  e2e::Scratch s;
  // A machine as a loader leaves it while it runs: its own blocks low, a
  // resident block that owns itself at the top, a block that block owns, and
  // one whose owner is no block at all.
  setenv("DOSRT_MACHINE", s.path("machine").c_str(), 1);
  setenv("DOSRT_MEMORY", "128", 1);
  machine::load_persistent_machine(machine::ImageLock::kExclusive);
  uint16_t psp = dos::create_process("DRVLOAD", {"DRVLOAD"}, {});
  uint16_t own = 0, resident = 0, held = 0, stray = 0;
  ASSERT_EQ(dos::allocate(0x20, &own, nullptr), dos::kOk);
  ASSERT_EQ(dos::allocate(0x08, &stray, nullptr), dos::kOk);
  dos::set_strategy(dos::kLastFit);
  ASSERT_EQ(dos::allocate(0x40, &resident, nullptr), dos::kOk);
  ASSERT_EQ(dos::allocate(0x10, &held, nullptr), dos::kOk);
  machine::Mcb{uint16_t(resident - 1)}.set_owner(resident);
  machine::Mcb{uint16_t(resident - 1)}.set_name("KERNEL");
  machine::Mcb{uint16_t(held - 1)}.set_owner(resident);
  machine::Mcb{uint16_t(stray - 1)}.set_owner(0x1234);
  machine::commit_persistent_machine();
  machine::release_persistent_machine();
  unsetenv("DOSRT_MACHINE");
  unsetenv("DOSRT_MEMORY");
  ASSERT_EQ(psp, 0x0083);

  e2e::Result r = s.run("dosrt", {"mem"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Block     Bytes  Owner     Name\n"
            "0081         16  DRVLOAD\n"
            "0083       4096  DRVLOAD   DRVLOAD\n"
            "0184        512  DRVLOAD\n"
            "01A5        128  1234\n"
            "01AE     122880  free\n"
            "1FAF        256  KERNEL\n"
            "1FC0       1024  KERNEL    KERNEL\n"
            "Free: 122880 bytes in 1 block, largest 122880 bytes\n");
}

TEST(Commands, RefuseExtraArguments) {
  e2e::Scratch s;
  for (const char* command : {"boot", "mem"}) {
    e2e::Result r = s.run("dosrt", {command, "extra"});
    EXPECT_EQ(r.status, 2) << command;
    EXPECT_EQ(r.err, std::string("usage: dosrt ") + command + "\n");
    EXPECT_FALSE(s.exists("machine"));
  }
}

}  // namespace
