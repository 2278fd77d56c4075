// What every program does the Linux way beside its DOS command line: a sole
// --help or --version, UTF-8 where the locale says nothing, a private TMP.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/e2e.h"

namespace {

namespace fs = std::filesystem;
using e2e::sj;

struct Program {
  const char* name;
  const char* version;
};

constexpr Program kPrograms[] = {
    {"drvload", "2.30"}, {"drvstat", "1.00"}, {"bankman", "1.00"},
    {"databind", "1.10"}, {"tuneconv", "1.20"}, {"dosrt", nullptr},
};

TEST(LinuxConventions, EveryProgramAnswersASoleHelpOrVersionBeforeAnythingElse) {
  for (const Program& p : kPrograms) {
    e2e::Scratch s;
    e2e::Result version = s.run(p.name, {"--version"});
    std::string expected = p.version ? std::string(p.name) + " " + p.version + " (dosrt suite " DOSRT_SUITE_VERSION ")\n"
                                     : std::string(p.name) + " " DOSRT_SUITE_VERSION "\n";
    EXPECT_EQ(version.out, expected) << p.name;
    EXPECT_EQ(version.status, 0) << p.name;
    e2e::Result help = s.run(p.name, {"--help"});
    EXPECT_EQ(help.out.rfind(std::string("usage: ") + p.name, 0), 0u) << help.out;
    EXPECT_NE(help.out.find(std::string("\nManual: man ") + p.name + "\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("what each message means, in English, is in the manual's DIAGNOSTICS"), std::string::npos)
        << help.out;
    EXPECT_EQ(help.status, 0) << p.name;
    EXPECT_EQ(version.err + help.err, "") << p.name;
    // No DOS processing: the persistent machine is neither read nor made.
    EXPECT_FALSE(fs::exists(s.path("machine"))) << p.name;
  }
}

TEST(LinuxConventions, HelpAmongOtherArgumentsKeepsItsDosMeaning) {
  e2e::Scratch s;
  e2e::Result r = s.run("tuneconv", {"--help", "more"});
  EXPECT_NE(r.out.find("Can't open file '--help.bgm'"), std::string::npos) << r.out;
  EXPECT_EQ(r.status, 255);
  r = s.run("bankman", {"--version", "+x"});
  EXPECT_NE(r.out.find("--versio.lis:\n"), std::string::npos) << r.out;
}

// "--" ends the host's own options and is not handed on: what follows it,
// "--help" too, is the program's first DOS word.
TEST(LinuxConventions, DoubleDashEndsTheHostOptionsAndIsDropped) {
  e2e::Scratch s;
  e2e::Result r = s.run("bankman", {"--", "--help"});
  EXPECT_NE(r.out.find("--help.lis:\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("usage:"), std::string::npos) << r.out;
  r = s.run("bankman", {"--", "lib"});
  EXPECT_NE(r.out.find("\nlib.lis:\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("--"), std::string::npos) << r.out;
  r = s.run("tuneconv", {"--", "--", "x"});
  EXPECT_NE(r.out.find("Can't open file '--.bgm'"), std::string::npos) << r.out;
}

TEST(LinuxConventions, EveryDosrtCommandAnswersHelp) {
  for (const char* command : {"boot", "mem", "kernel", "music", "cputest"}) {
    e2e::Scratch s;
    for (const char* asked : {"--help", "-h"}) {
      e2e::Result r = s.run("dosrt", {command, asked});
      EXPECT_EQ(r.status, 0) << command << " " << asked << ": " << r.err;
      EXPECT_EQ(r.out.rfind(std::string("usage: dosrt ") + command, 0), 0u) << r.out;
      EXPECT_EQ(r.err, "") << command;
    }
    EXPECT_FALSE(fs::exists(s.path("machine"))) << command;
  }
}

TEST(LinuxConventions, JapaneseMessagesAreUtf8UnlessTheLocaleIsShiftJis) {
  const std::string message = "DEDEDO/VZN が常駐していません.";
  struct Case {
    const char* name;
    const char* lang;     // null: unset
    const char* lc_all;   // null: unset
    bool utf8;
  } cases[] = {
      {"no locale", nullptr, nullptr, true},
      {"C", "C", nullptr, true},
      {"POSIX", nullptr, "POSIX", true},
      {"C.UTF-8", "C.UTF-8", nullptr, true},
      {"Shift_JIS", "ja_JP.SJIS", nullptr, false},
      {"CP932 through LC_ALL", "C.UTF-8", "ja_JP.CP932", false},
  };
  for (const Case& c : cases) {
    e2e::Scratch s;
    e2e::Options options;
    options.unset = {"DOSRT_CODEPAGE", "LC_CTYPE"};
    for (auto [name, value] : {std::pair{"LANG", c.lang}, std::pair{"LC_ALL", c.lc_all}}) {
      if (value)
        options.env[name] = value;
      else
        options.unset.push_back(name);
    }
    e2e::Result r = s.run("drvstat", {}, options);
    EXPECT_EQ(r.status, 255) << c.name;
    EXPECT_NE(r.out.find(c.utf8 ? message : sj(message)), std::string::npos) << c.name << ": " << r.out;
  }
}

// With neither TMP nor TMPDIR, bankman's temporary file goes into the
// private folder beside the machine image, made for the user alone.
TEST(LinuxConventions, TemporaryFilesGoToAPrivateFolderByDefault) {
  e2e::Scratch s;
  fs::copy_file(e2e::source("samples/bankman/piano.sbj"), s.path("piano.sbj"));
  e2e::Options options;
  options.unset = {"TMP", "TMPDIR"};
  options.env["XDG_RUNTIME_DIR"] = s.path("run").string();
  e2e::Result r = s.run("bankman", {"lib", "+piano"}, options);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(fs::exists(s.path("lib.lis")));
  struct stat st;
  ASSERT_EQ(::stat(s.path("run/dosrt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(fs::is_empty(s.path("run/dosrt")));
}

}  // namespace
