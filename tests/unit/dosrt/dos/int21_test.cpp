// Interrupt 21h and 20h as x86 code sees them, on the real machine: the
// console, host files and the memory control chain.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "dosrt/base/memory.h"
#include "dosrt/dos/console.h"
#include "dosrt/dos/extended_error.h"
#include "dosrt/dos/memory_services.h"
#include "dosrt/host/boundary.h"
#include "dosrt/machine/interrupts.h"
#include "tests/support/e2e.h"
#include "tests/support/test_folder.h"
#include "tests/unit/dosrt/guest_machine.h"

namespace cpu_test {
namespace {

namespace fs = std::filesystem;

class Int21 : public GuestMachine {
 protected:
  void SetUp() override {
    GuestMachine::SetUp();
    folder_ = test_support::test_folder("cpu-int21");
  }
  void TearDown() override {
    GuestMachine::TearDown();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  // What a call printed on standard output.
  template <typename Run>
  std::string printed(Run run) {
    testing::internal::CaptureStdout();
    run();
    dosrt::dos::console_flush();
    return testing::internal::GetCapturedStdout();
  }
  // Loads a fixture that takes a path right after its last byte.
  uint16_t load_with_path(const std::string& name, const std::string& path) {
    uint16_t seg = load_fixture(name, path.size() + 1);
    dosrt::base::memory().write_string({uint16_t(fixture_size()), seg}, path);
    return seg;
  }
  fs::path folder_;
};

using Int21DeathTest = Int21;

TEST_F(Int21, ProgramPrintsThroughFunctions09h02hAnd40hAndReturns) {
  const uint16_t seg = load_fixture("hello");
  dosrt::base::Regs out;
  EXPECT_EQ(printed([&] { out = call(seg); }), "Hello, DOS! and bye\n");
  EXPECT_EQ(out.ax, 0x1234);
  EXPECT_EQ(out.sp, kStackTop);
}

TEST_F(Int21, ConsoleOutputCrossesTheCodePageBoundary) {
  setenv("DOSRT_CODEPAGE", "utf-8", 1);
  dosrt::host::init_boundary();
  // mov dx, 12h; mov ah, 09h; int 21h; mov dl, 83h; mov ah, 02h; int 21h;
  // mov dl, 65h; int 21h; retf; then at 12h the text
  std::vector<uint8_t> code = {0xBA, 0x12, 0x00, 0xB4, 0x09, 0xCD, 0x21, 0xB2, 0x83,
                               0xB4, 0x02, 0xCD, 0x21, 0xB2, 0x65, 0xCD, 0x21, 0xCB};
  for (char c : e2e::sj("テスト$")) code.push_back(uint8_t(c));
  const uint16_t seg = load_code(code);
  const std::string out = printed([&] { call(seg); });
  setenv("DOSRT_CODEPAGE", "932", 1);
  dosrt::host::init_boundary();
  EXPECT_EQ(out, "テストテ") << "a character written by two calls of 02h stays whole";
}

TEST_F(Int21, ProgramReadsAHostFile) {
  const fs::path file = folder_ / "DATA.BIN";
  std::ofstream(file, std::ios::binary) << "driver data\x1a\r\n";
  const uint16_t seg = load_with_path("readfile", file.string());
  const dosrt::base::Regs out = call(seg);
  ASSERT_EQ(out.ax, 14) << "error " << out.bx;
  std::string buffer(14, '\0');
  dosrt::base::memory().read({uint16_t(fixture_size() - 64), seg}, buffer.data(), buffer.size());
  EXPECT_EQ(buffer, "driver data\x1a\r\n") << "read as binary, byte for byte";
}

TEST_F(Int21, OpeningAMissingFileSetsCarryAndTheErrorCode) {
  const uint16_t seg = load_with_path("readfile", (folder_ / "NOFILE.DAT").string());
  const dosrt::base::Regs out = call(seg);
  EXPECT_EQ(out.ax, 0xFFFF);
  EXPECT_EQ(out.bx, 2) << "file not found";
}

// A FIFO without a writer, a socket and a device that never ends would each
// hold the call (and the machine's lock) for good: opening and creating over
// them are refused at once with "access denied".
TEST_F(Int21, FilesThatNeverEndAreRefusedWithoutWaiting) {
  const fs::path fifo = folder_ / "PIPE.DAT";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path socket_path = folder_ / "SOCK.DAT";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  for (const fs::path& special : {fifo, socket_path, fs::path("/dev/zero")}) {
    for (const char* routine : {"readfile", "writefile"}) {
      const dosrt::base::Regs out = call(load_with_path(routine, special.string()));
      EXPECT_EQ(out.ax, 0xFFFF) << routine << " " << special;
      EXPECT_EQ(out.bx, 5) << routine << " " << special;
    }
  }
  ::close(sock);
  EXPECT_TRUE(fs::is_fifo(fifo)) << "a create over it leaves it as it was";
}

TEST_F(Int21, ProgramCreatesWritesSeeksAndClosesAFile) {
  const fs::path file = folder_ / "OUT.TXT";
  const uint16_t seg = load_with_path("writefile", file.string());
  const dosrt::base::Regs out = call(seg);
  ASSERT_EQ(out.ax, 0) << "error " << out.bx;
  EXPECT_EQ(e2e::read_file(file), "hEllo");
}

TEST_F(Int21, APointerBeforeTheStartIsKeptAndRefusesReadsAndWrites) {
  const fs::path file = folder_ / "TWELVE.DAT";
  std::ofstream(file, std::ios::binary) << "0123456789ABCDEF";
  const uint16_t seg = load_with_path("seekback", file.string());
  const dosrt::base::Regs out = call(seg);
  ASSERT_NE(out.ax, 0xFFFF) << "error " << out.bx;
  EXPECT_EQ(out.dx, 0xFFFF);
  EXPECT_EQ(out.ax, 0xFFA8) << "DX:AX = -88";
  EXPECT_EQ(out.bx, 5) << "a read there is refused";
  EXPECT_EQ(out.cx, 5) << "a write there is refused";
  EXPECT_EQ(out.si, 12) << "moving on from -88 by 100";
  EXPECT_EQ(out.di, 'C');
  EXPECT_EQ(e2e::read_file(file), "0123456789ABCDEF") << "nothing written";
}

TEST_F(Int21, AllocateAndFreeWorkOnTheMemoryControlChain) {
  const uint16_t seg = load_fixture("memory");
  dosrt::base::Regs in;
  in.bx = 0x20;
  const dosrt::base::Regs kept = call(seg, in);
  ASSERT_FALSE(kept.carry());
  const dosrt::base::Memory& m = dosrt::base::memory();
  const uint16_t mcb = uint16_t(kept.ax - 1);
  EXPECT_TRUE(m.read8(mcb, 0) == 'M' || m.read8(mcb, 0) == 'Z');
  EXPECT_EQ(m.read16(mcb, 1), psp_) << "owned by the running program";
  EXPECT_EQ(m.read16(mcb, 3), 0x20);

  in.si = 1;  // this time give it back
  const dosrt::base::Regs freed = call(seg, in);
  ASSERT_FALSE(freed.carry());
  EXPECT_EQ(freed.cx, 0);
  EXPECT_EQ(m.read16(uint16_t(freed.ax - 1), 1), 0) << "the block is free again";
}

TEST_F(Int21, AllocationThatCannotBeMetReportsTheLargestBlock) {
  const uint16_t seg = load_fixture("memory");
  uint16_t largest = 0, unused = 0;
  EXPECT_EQ(dosrt::dos::allocate(0xFFFF, &unused, &largest), dosrt::dos::kInsufficientMemory);
  dosrt::base::Regs in;
  in.bx = 0xFFFF;
  const dosrt::base::Regs out = call(seg, in);
  EXPECT_TRUE(out.carry());
  EXPECT_EQ(out.ax, 8);
  EXPECT_EQ(out.bx, largest);
}

// Calls interrupt 21h directly from host code, with the runtime's own vector.
dosrt::base::Regs int21(dosrt::base::Regs regs) {
  dosrt::machine::interrupt(0x21, regs);
  return regs;
}

dosrt::base::Regs with_ax(uint16_t ax, uint16_t bx = 0) {
  dosrt::base::Regs r;
  r.ax = ax;
  r.bx = bx;
  return r;
}

// DOS refuses a function it does not have as its kind of function reports:
// those that report in the carry with carry set and AX = 1, every other one
// with AL = 0 and the carry as it was.
TEST_F(Int21, FunctionsOutsideTheSetAreRefusedAsDosRefusesThem) {
  for (uint16_t ax : {0x4B00, 0x5802, 0x4203, 0x6C00, 0x440D, 0x5703}) {
    SCOPED_TRACE(ax);
    dosrt::base::Regs r = int21(with_ax(ax));
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, 1);
  }
  for (uint16_t ax : {0x0000, 0x0155, 0x0F55, 0x6155, 0x7755, 0xFF55}) {
    SCOPED_TRACE(ax);
    dosrt::base::Regs r = with_ax(ax);
    r.set_carry(true);
    r = int21(r);
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, ax & 0xFF00);
  }
}

// 59h tells more of the last failure, whichever kind of function it came
// from, and keeps it through the calls that succeed after it.
TEST_F(Int21, ExtendedErrorDescribesTheLastFailure) {
  dosrt::dos::reset_last_error();
  EXPECT_EQ(int21(with_ax(0x5900)).ax, 0);
  EXPECT_TRUE(int21(with_ax(0x4800, 0xFFFF)).carry());
  EXPECT_FALSE(int21(with_ax(0x3000)).carry());
  const dosrt::base::Regs memory = int21(with_ax(0x5900));
  EXPECT_EQ(memory.ax, 8);
  EXPECT_EQ(memory.bx, 0x0104) << "out of resource, abort";
  EXPECT_EQ(memory.ch(), 5) << "memory";
  EXPECT_TRUE(int21(with_ax(0x4200, 99)).carry());
  const dosrt::base::Regs handle = int21(with_ax(0x5900));
  EXPECT_EQ(handle.ax, 6);
  EXPECT_EQ(handle.bx, 0x0704) << "application error, abort";
  EXPECT_EQ(handle.ch(), 1) << "unknown";
}

TEST_F(Int21, VectorsVersionPspAndStrategy) {
  dosrt::base::Regs set = with_ax(0x2566);
  set.ds = 0x1234;
  set.dx = 0x5678;
  int21(set);
  const dosrt::base::Regs got = int21(with_ax(0x3566));
  EXPECT_EQ(got.es, 0x1234);
  EXPECT_EQ(got.bx, 0x5678);

  EXPECT_EQ(int21(with_ax(0x3000)).al(), 5);
  EXPECT_EQ(int21(with_ax(0x6200)).bx, psp_);

  EXPECT_FALSE(int21(with_ax(0x5801, 2)).carry());
  EXPECT_EQ(int21(with_ax(0x5800)).ax, 2);
  EXPECT_TRUE(int21(with_ax(0x5801, 7)).carry());
  int21(with_ax(0x5801, 0));
}

struct ClockCase {
  const char* setting;
  uint16_t year;
  uint8_t month, day, weekday, hour, minute, second, hundredths;
};

TEST_F(Int21, DateAndTimeOfAFixedClock) {
  const ClockCase cases[] = {
      {"2024-02-29 13:45:07.25", 2024, 2, 29, 4, 13, 45, 7, 25},
      {"1980-01-01 00:00:00", 1980, 1, 1, 2, 0, 0, 0, 0},
      {"2099-12-31 23:59:59.99", 2099, 12, 31, 4, 23, 59, 59, 99},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.setting);
    setenv("DOSRT_CLOCK", c.setting, 1);
    const dosrt::base::Regs date = int21(with_ax(0x2A00));
    const dosrt::base::Regs time = int21(with_ax(0x2C00));
    unsetenv("DOSRT_CLOCK");
    EXPECT_EQ(date.cx, c.year);
    EXPECT_EQ(date.dh(), c.month);
    EXPECT_EQ(date.dl(), c.day);
    EXPECT_EQ(date.al(), c.weekday);
    EXPECT_EQ(time.ch(), c.hour);
    EXPECT_EQ(time.cl(), c.minute);
    EXPECT_EQ(time.dh(), c.second);
    EXPECT_EQ(time.dl(), c.hundredths);
  }
}

TEST_F(Int21, DateAgreesWithTheHostsLocalClock) {
  auto today = [] {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::vector<int>{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
  };
  const std::vector<int> before = today();
  const dosrt::base::Regs date = int21(with_ax(0x2A00));
  const std::vector<int> after = today();
  const std::vector<int> got = {date.cx, date.dh(), date.dl(), date.al()};
  EXPECT_TRUE(got == before || got == after);
}

TEST_F(Int21DeathTest, AClockSettingOfAnotherFormIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* bad : {"2024-02-30 00:00:00", "2024-02-29T13:45:07", "1979-12-31 23:59:59", "2024-02-29 24:00:00",
                          "2024-02-29 13:45:07.5", "2024-2-29 13:45:07"}) {
    SCOPED_TRACE(bad);
    EXPECT_EXIT(
        {
          setenv("DOSRT_CLOCK", bad, 1);
          int21(with_ax(0x2A00));
          std::exit(0);
        },
        ::testing::ExitedWithCode(255), "DOSRT_CLOCK is not a date and time");
  }
}

TEST_F(Int21DeathTest, TerminateEndsTheProgramWithItsStatus) {
  const uint16_t with_4c = load_code({0xB8, 0x07, 0x4C, 0xCD, 0x21, 0xCB});  // mov ax, 4C07h; int 21h
  EXPECT_EXIT(call(with_4c), ::testing::ExitedWithCode(7), "");
  const uint16_t with_20 = load_code({0xCD, 0x20, 0xCB});
  EXPECT_EXIT(call(with_20), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace cpu_test
