// Host paths on the command line: which words get a drive, which stay as
// typed because a DOS program reads them as switches or plain names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dosrt/host/argument_paths.h"
#include "dosrt/host/boundary.h"
#include "tests/unit/dosrt/host_fixture.h"

namespace {

using namespace dosrt;
using host_test::HostTest;
namespace fs = std::filesystem;

class ArgumentPathTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    for (char letter = 'A'; letter <= 'Z'; ++letter) env_.unset(std::string("DOSRT_DRIVE_") + letter);
    env_.set("HOME", dir_.string());
    write("lib/piano.sbj", "");
    root_ = dir_.string();
  }
  // The scratch folder's path in DOS form on drive Z:, then rest.
  // The DOS form of root_ + rest, with marks (a command prefix) in front.
  std::string z(const std::string& rest = "", const std::string& marks = "") const {
    std::string dos = marks + "Z:" + root_;
    for (char& c : dos)
      if (c == '/') c = '\\';
    return dos + rest;
  }
  struct Case {
    std::string word;
    std::string expected;
  };
  void expect_all(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(host::dos_form_of_word(c.word), c.expected) << c.word;
  }
  std::string root_;
};

TEST_F(ArgumentPathTest, SwitchesAndPlainNamesStayAsTyped) {
  write("-w", "");  // files named like switches in the current folder
  write("w/x", "");
  expect_all({
      {"/w", "/w"},
      {"-w", "-w"},
      {"/wx", "/wx"},
      {"/vol=10", "/vol=10"},
      {"/tmp", "/tmp"},  // one name below the root: a switch, though the root holds it
      {"+/dev", "+/dev"},
      {"lib/piano", "lib/piano"},
      {"piano", "piano"},
      {"", ""},
      {"/", "/"},
      {"+++" + root_ + "/lib", "+++" + root_ + "/lib"},  // only two command marks are taken
      {"~other/x", "~other/x"},
      {"/no-such-root-folder/x/y", "/no-such-root-folder/x/y"},  // the first folder is not there
      {"--help", "--help"},
  });
}

TEST_F(ArgumentPathTest, HostPathsGetDriveZ) {
  expect_all({
      {root_ + "/lib", z("\\lib")},
      {root_ + "/lib/piano", z("\\lib\\piano")},  // missing, but its folder is there
      {root_ + "/lib/", z("\\lib\\")},
      {root_ + "/lib/*.*", z("\\lib\\*.*")},
      {root_ + "//lib/./piano", z("\\lib\\piano")},
      {"/./tmp", "Z:\\tmp"},  // the way to name something in the root
      {"+" + root_ + "/lib/piano", z("\\lib\\piano", "+")},
      {"-+" + root_ + "/lib/piano", z("\\lib\\piano", "-+")},
      {"*-" + root_ + "/lib/piano", z("\\lib\\piano", "*-")},
      {"~", z()},
      {"~/lib/piano", z("\\lib\\piano")},
      {"~/not/there", z("\\not\\there")},  // "~" is never a switch: always expanded
      {root_ + "/missing/x", z("\\missing\\x")},  // a mistyped path is still a path
      {"+~/lib", z("\\lib", "+")},
  });
}

TEST_F(ArgumentPathTest, TheDriveWithTheLongestFolderHoldingThePathIsTaken) {
  env_.set("DOSRT_DRIVE_D", root_ + "/");
  env_.set("DOSRT_DRIVE_E", root_ + "/lib");
  env_.set("DOSRT_DRIVE_F", "relative/folder");
  expect_all({
      {root_ + "/lib/piano", "E:\\piano"},
      {root_ + "/lib", "E:\\"},
      {root_ + "/other/x", "D:\\other\\x"},  // its folder is missing, the root's first one is not
      {root_ + "/x", "D:\\x"},
      {root_ + "/lib/../x", "D:\\lib\\..\\x"},  // E: would have to climb above its root
  });
  env_.set("DOSRT_DRIVE_Z", root_ + "/lib");
  env_.unset("DOSRT_DRIVE_D");
  env_.unset("DOSRT_DRIVE_E");
  expect_all({
      {root_ + "/lib/piano", "Z:\\piano"},
      {"/./tmp", "/./tmp"},  // no drive holds it
      {"~/x", root_ + "/x"},  // "~" still becomes the home folder
  });
}

// An option's value ("/name=value", else "/name:value") that names a host
// path reaches the driver in DOS form, read on the drive that holds it.
TEST_F(ArgumentPathTest, OptionValuesThatAreHostPathsGetTheirDosForm) {
  const std::vector<Case> on_z = {
      {"/f1=" + root_ + "/lib/piano", "/f1=" + z("\\lib\\piano")},
      {"/f1:~/lib", "/f1:" + z("\\lib")},
      {"-read=" + root_ + "/x", "-read=" + z("\\x")},
      {"/port:a=" + root_ + "/x", "/port:a=" + z("\\x")},  // "=" first, then ":"
      {"/f1=/no-such-root-folder/x", "/f1=/no-such-root-folder/x"},
      {"/f1=lib/piano", "/f1=lib/piano"},
      {"/q1=0tmp", "/q1=0tmp"},
      {"/vol=10", "/vol=10"},
      {"x=" + root_ + "/lib", "x=" + root_ + "/lib"},  // no option: the driver cannot ask for it
  };
  expect_all(on_z);
  env_.set("DOSRT_DRIVE_C", root_);
  expect_all({
      {"/f1=" + root_ + "/lib/piano", "/f1=C:\\lib\\piano"},
      {"/f1=/usr/lib", "/f1=Z:\\usr\\lib"},  // never read on the current drive C:
  });
}

TEST_F(ArgumentPathTest, NamesOfTheHostCodePage) {
  use_codepage("utf-8");
  write("曲/a", "");
  write("a\\b/c", "");
  expect_all({
      {root_ + "/曲/song", z("\\曲\\song")},
      {root_ + "/a\\b/c", root_ + "/a\\b/c"},  // DOS would split the name at its "\"
  });
  use_codepage("932");
  write("\x95\x5c/a", "");  // a katakana whose second byte is 5Ch
  expect_all({{root_ + "/\x95\x5c/a", z("\\\x95\x5c\\a")}});
}

TEST_F(ArgumentPathTest, ArgumentsAfterTheFirstComeInDosForm) {
  use_codepage("utf-8");
  write("曲/a", "");
  std::vector<std::string> args = {root_ + "/prog", root_ + "/曲/song", "/w", "~/lib"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> got = host::dos_arguments(int(args.size()), argv.data());
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(got, (std::vector<std::string>{self, z("\\\x8b\xc8\\song"), "/w", z("\\lib")}));
}

}  // namespace
