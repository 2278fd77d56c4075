// Console output through the boundary, the "$" texts, and keys without echo.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "dosrt/base/memory.h"
#include "dosrt/dos/console.h"
#include "tests/unit/dosrt/host_fixture.h"

namespace {

using namespace dosrt;
using host_test::Capture;
using host_test::HostTest;

// Standard input read from a file while it lives.
class StdinFrom {
 public:
  explicit StdinFrom(const std::string& file) : saved_(::dup(0)) {
    int in = ::open(file.c_str(), O_RDONLY);
    ::dup2(in, 0);
    ::close(in);
  }
  ~StdinFrom() {
    ::dup2(saved_, 0);
    ::close(saved_);
  }

 private:
  int saved_;
};

class ConsoleTest : public HostTest {
 protected:
  // What a sequence of console writes puts on standard output.
  std::string printed(const std::vector<std::string>& writes) {
    Capture out(1);
    for (const std::string& w : writes) dos::console_write(1, w.data(), w.size());
    dos::console_flush();
    return out.text();
  }
};

TEST_F(ConsoleTest, BytesPassUnchangedIn932Mode) {
  EXPECT_EQ(printed({"\x95", "\x5c\n", "\x80\xff"}), "\x95\x5c\n\x80\xff");
}

TEST_F(ConsoleTest, Utf8ModeKeepsSplitCharactersWhole) {
  use_codepage("utf-8");
  EXPECT_EQ(printed({"\x95", "\x5c\n"}), "表\n");
  EXPECT_EQ(printed({"a\x8b", "\xc8", "\xb1\n"}), "a曲ｱ\n");
  // A line end never becomes CR LF; a byte no character starts is marked.
  EXPECT_EQ(printed({"x\n\x80y"}), "x\n\xEF\xBF\xBDy");
  // A lead byte left alone at the flush is marked, not lost.
  EXPECT_EQ(printed({"z\x95"}), "z\xEF\xBF\xBD");
}

TEST_F(ConsoleTest, PrintFormatsLongTexts) {
  std::string long_word(2000, 'w');
  Capture out(1);
  EXPECT_EQ(dos::print("%s=%d;%s\n", "vol", 10, long_word.c_str()), int(2008));
  dos::console_flush();
  EXPECT_EQ(out.text(), "vol=10;" + long_word + "\n");
}

TEST_F(ConsoleTest, DollarTextsEndAtDollarOrSegmentEnd) {
  base::Memory& mem = base::memory();
  mem.write(base::FarPtr{0x0100, 0x3000}, "title\r\n$rest", 12);
  mem.write(base::FarPtr{0xFFFC, 0x3000}, "edge", 4);
  mem.write(base::FarPtr{0x0000, 0x4000}, "beyond$", 7);  // 3000:FFFC + 4 is 4000:FFFC, not 4000:0000
  Capture out(1);
  dos::print_dollar(base::FarPtr{0x0100, 0x3000});
  dos::print_dollar(base::FarPtr{0xFFFC, 0x3000});
  dos::console_flush();
  EXPECT_EQ(out.text(), "title\r\nedge");
}

TEST_F(ConsoleTest, KeysFromStandardInputThenEnter) {
  write("keys", "yN");
  StdinFrom keys(path("keys").string());
  int a = dos::read_key(), b = dos::read_key(), c = dos::read_key(), d = dos::read_key();
  EXPECT_EQ(a, 'y');
  EXPECT_EQ(b, 'N');
  EXPECT_EQ(c, 0x0D);
  EXPECT_EQ(d, 0x0D);
}

TEST_F(ConsoleTest, ReadKeyFlushesOutputFirst) {
  write("keys", "k");
  StdinFrom keys(path("keys").string());
  Capture out(1);
  dos::print("question?");
  EXPECT_EQ(dos::read_key(), 'k');
  EXPECT_EQ(out.text(), "question?");
}

// A child reads keys from a terminal; the parent types and watches the modes.
class TerminalTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) GTEST_SKIP() << "no pseudo-terminal here";
    struct termios t;
    ::tcgetattr(slave_, &t);
    t.c_lflag |= ICANON | ECHO;
    t.c_iflag |= ICRNL;
    ::tcsetattr(slave_, TCSANOW, &t);
  }
  void TearDown() override {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    HostTest::TearDown();
  }
  // Runs keys_wanted reads in a child whose standard input is the terminal;
  // the child writes the keys it got to a pipe.
  pid_t start_reader(int keys_wanted, int* results) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    if (child == 0) {
      ::dup2(slave_, 0);
      ::close(fds[0]);
      for (int i = 0; i < keys_wanted; ++i) {
        unsigned char k = static_cast<unsigned char>(dos::read_key());
        if (::write(fds[1], &k, 1) != 1) ::_exit(2);
      }
      ::_exit(0);
    }
    ::close(fds[1]);
    *results = fds[0];
    return child;
  }
  // Waits until the terminal has left canonical mode (the child is reading).
  bool wait_for_raw() {
    for (int i = 0; i < 500; ++i) {
      struct termios t;
      ::tcgetattr(slave_, &t);
      if (!(t.c_lflag & ICANON)) return true;
      ::usleep(2000);
    }
    return false;
  }
  tcflag_t local_modes() {
    struct termios t;
    ::tcgetattr(slave_, &t);
    return t.c_lflag;
  }
  int master_ = -1, slave_ = -1;
};

TEST_F(TerminalTest, RawUnechoedKeyAndTheTerminalRestored) {
  int results;
  pid_t child = start_reader(2, &results);
  ASSERT_TRUE(wait_for_raw());
  EXPECT_FALSE(local_modes() & ECHO);
  ASSERT_EQ(::write(master_, "y\r", 2), 2);
  int status;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  unsigned char keys[2] = {};
  EXPECT_EQ(::read(results, keys, 2), 2);
  ::close(results);
  EXPECT_EQ(keys[0], 'y');
  EXPECT_EQ(keys[1], 0x0D);  // Enter arrives as carriage return
  EXPECT_TRUE(local_modes() & ICANON);
  EXPECT_TRUE(local_modes() & ECHO);
  // Nothing was echoed back to the terminal.
  ::fcntl(master_, F_SETFL, O_NONBLOCK);
  char echo[8];
  EXPECT_LE(::read(master_, echo, sizeof echo), 0);
}

TEST_F(TerminalTest, SignalWhileWaitingRestoresTheTerminal) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    int results;
    pid_t child = start_reader(1, &results);
    ASSERT_TRUE(wait_for_raw()) << sig;
    ::kill(child, sig);
    int status;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(results);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig;
    EXPECT_TRUE(local_modes() & ICANON) << sig;
    EXPECT_TRUE(local_modes() & ECHO) << sig;
  }
}

}  // namespace
