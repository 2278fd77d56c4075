// The code page at the boundary: how it is chosen, message texts, the
// arguments and the environment a program receives.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "dosrt/host/boundary.h"
#include "dosrt/host/codepage.h"
#include "tests/unit/dosrt/host_fixture.h"

namespace {

using namespace dosrt;
using host_test::HostTest;
namespace fs = std::filesystem;

class CodePageTest : public HostTest {
 protected:
  std::vector<std::string> arguments(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return host::dos_arguments(int(args.size()), argv.data());
  }
  std::string env_value(const std::string& name) {
    for (const std::string& e : host::dos_environment())
      if (e.rfind(name + "=", 0) == 0) return e.substr(name.size() + 1);
    return "<none>";
  }
};

TEST_F(CodePageTest, ChosenBySettingThenLocale) {
  struct Case {
    const char* codepage;
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    bool utf8;
  } cases[] = {
      {"utf-8", "", "", "", true},
      {"UTF8", "C", "", "", true},
      {"932", "en_US.UTF-8", "", "", false},
      {"", "ja_JP.UTF-8", "", "", true},
      {"", "ja_JP.SJIS", "C.UTF-8", "C.UTF-8", false},
      {"", "", "C.utf8", "ja_JP.SJIS", true},
      {"", "", "", "de_DE.UTF-8@euro", true},
      {"", "", "", "ja_JP.Shift_JIS", false},
      {"", "", "", "ja_JP.shift-jis@x", false},
      {"", "", "ja_JP.CP932", "", false},
      {"", "", "", "ja_JP.eucJP", true},
      // No character set said: UTF-8, as language runtimes read the C locale.
      {"", "", "", "C", true},
      {"", "POSIX", "", "ja_JP.SJIS", true},
      {"", "", "", "ja_JP", true},
      {"", "", "", "", true},
  };
  for (const Case& c : cases) {
    env_.set("DOSRT_CODEPAGE", c.codepage);
    env_.set("LC_ALL", c.lc_all);
    env_.set("LC_CTYPE", c.lc_ctype);
    env_.set("LANG", c.lang);
    host::init_boundary();
    EXPECT_EQ(host::host_is_utf8(), c.utf8) << c.codepage << "|" << c.lc_all << "|" << c.lc_ctype << "|" << c.lang;
  }
}

TEST_F(CodePageTest, UnknownSettingIsReportedAndTheLocaleDecides) {
  env_.set("DOSRT_CODEPAGE", "latin1");
  env_.set("LC_ALL", "ja_JP.UTF-8");
  host_test::Capture err(2);
  host::init_boundary();
  EXPECT_TRUE(host::host_is_utf8());
  EXPECT_NE(err.text().find("DOSRT_CODEPAGE=latin1"), std::string::npos);
}

TEST_F(CodePageTest, MessageTextsConvertOnce) {
  const char* first = host::cp932("表示: %s");
  EXPECT_STREQ(first, "\x95\x5c\x8e\xa6: %s");
  EXPECT_EQ(host::cp932("表示: %s"), first);
  EXPECT_STREQ(host::cp932("plain"), "plain");
  EXPECT_STREQ(host::cp932("ｱｲ"), "\xb1\xb2");
}

TEST_F(CodePageTest, ArgumentsConvertedInUtf8Mode) {
  use_codepage("utf-8");
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::vector<std::string> got = arguments({"/bin/prog", "曲.bgm", "/vol=10"});
  EXPECT_EQ(got, (std::vector<std::string>{self, "\x8b\xc8.bgm", "/vol=10"}));
  use_codepage("932");
  got = arguments({"/bin/prog", "\x8b\xc8.bgm", "\xff"});
  EXPECT_EQ(got, (std::vector<std::string>{self, "\x8b\xc8.bgm", "\xff"}));
}

TEST_F(CodePageTest, ArgumentCp932CannotHoldIsRefused) {
  use_codepage("utf-8");
  EXPECT_EXIT(arguments({"/bin/prog", "ok", "😀"}), ::testing::ExitedWithCode(255),
              "dosrt: argument 2 cannot be written in code page 932");
}

// Whatever the process was started as (a relative path, a name that PATH
// finds elsewhere), argument 0 is the running executable.
TEST_F(CodePageTest, ArgumentZeroIsTheRunningExecutable) {
  write("bin/tool", "#!/bin/sh\n");
  ::chmod(path("bin/tool").c_str(), 0755);
  env_.set("PATH", path("bin").string());
  const std::string running = fs::read_symlink("/proc/self/exe").string();
  for (const char* started : {"bin/tool", "tool", "/abs/where/tool", ""})
    EXPECT_EQ(arguments({started})[0], running) << started;
}

TEST_F(CodePageTest, EnvironmentForDos) {
  env_.set("PATH", "/usr/bin:/bin::/opt/x");
  env_.set("SONG", "曲");
  use_codepage("utf-8");
  EXPECT_EQ(env_value("PATH"), "/usr/bin;/bin;;/opt/x");
  EXPECT_EQ(env_value("SONG"), "\x8b\xc8");
  env_.set("ODD", "😀");
  EXPECT_EQ(env_value("ODD"), "<none>");
  const std::string run = path("run").string();
  const std::string under_tmp = "/tmp/dosrt-" + std::to_string(getuid());
  struct Case {
    const char* tmp;
    const char* tmpdir;
    const char* runtime_dir;
    std::string expected;
  } cases[] = {
      {"/scratch", "/other", nullptr, "/scratch"},
      {nullptr, "/other", nullptr, "/other"},
      {"", "/other", nullptr, "/other"},
      {nullptr, nullptr, run.c_str(), run + "/dosrt"},
      {"😀", nullptr, run.c_str(), run + "/dosrt"},
      {nullptr, nullptr, nullptr, under_tmp},
      {nullptr, nullptr, "/run/😀", under_tmp},
  };
  for (const Case& c : cases) {
    if (c.tmp) env_.set("TMP", c.tmp); else env_.unset("TMP");
    if (c.tmpdir) env_.set("TMPDIR", c.tmpdir); else env_.unset("TMPDIR");
    if (c.runtime_dir) env_.set("XDG_RUNTIME_DIR", c.runtime_dir); else env_.unset("XDG_RUNTIME_DIR");
    std::vector<std::string> all = host::dos_environment();
    EXPECT_EQ(env_value("TMP"), c.expected) << (c.tmp ? c.tmp : "-");
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const std::string& e) { return e.rfind("TMP=", 0) == 0; }), 1);
  }
  EXPECT_FALSE(fs::exists(path("run"))) << "the environment alone makes no folder";
}

TEST_F(CodePageTest, TemporaryFolderIsMadePrivateOnlyWhenTaken) {
  env_.unset("TMPDIR");
  env_.set("TMP", "/scratch");
  env_.set("XDG_RUNTIME_DIR", path("run").string());
  host::prepare_temporary_folder();
  EXPECT_FALSE(fs::exists(path("run")));
  env_.unset("TMP");
  host::prepare_temporary_folder();
  for (const char* folder : {"run", "run/dosrt"}) {
    struct stat st;
    ASSERT_EQ(::stat(path(folder).c_str(), &st), 0) << folder;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
  }
  write("file", "");
  env_.set("XDG_RUNTIME_DIR", path("file").string());
  EXPECT_EXIT(host::prepare_temporary_folder(), ::testing::ExitedWithCode(255),
              "dosrt: cannot make the temporary folder .*/file/dosrt: Not a directory; set TMP");
}

}  // namespace
