// A failure that comes from the host keeps the program's own message on
// standard output and adds one line on standard error: the name involved and
// the host's reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/case_name.h"
#include "tests/support/e2e.h"

namespace {

using e2e::sj;

struct Case {
  const char* what;
  std::string command;  // a shell command line, run in a scratch folder
  std::string out;      // a part of standard output: the program's message
  std::string note;     // the line on standard error
  int status;
};

class FailureReason : public ::testing::TestWithParam<Case> {};

TEST_P(FailureReason, IsNotedUnderTheMessage) {
  const Case& c = GetParam();
  e2e::Scratch s;
  s.write("a.txt", "hello\n");
  ASSERT_EQ(s.run("databind", {"a", "lib.dat", "a.txt"}).status, 0);
  ASSERT_EQ(s.run("dosrt", {"kernel"}).status, 0);
  s.write("song.bgm", "");
  s.write("piano.sbj", e2e::read_file(e2e::source("samples/bankman/piano.sbj")));
  s.write("tmpfile", "");
  std::filesystem::create_directories(s.path("song01.mmd"));
  std::filesystem::create_directories(s.path("sub"));
  ASSERT_EQ(::mkfifo(s.path("pipe").c_str(), 0600), 0);
  e2e::Options options;
  options.env["PATH"] = e2e::program("dosrt").parent_path().string() + ":/usr/bin:/bin";
  const e2e::Result r = e2e::run_in(s.dir(), "/bin/sh", {"-c", "exec " + c.command}, options);
  EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
  EXPECT_NE(r.err.find(c.note), std::string::npos) << r.err;
  EXPECT_EQ(r.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    EveryProgram, FailureReason,
    ::testing::Values(Case{"databind x into a folder that does not exist", "databind x lib.dat missingdir",
                           "Can't make a file.\n", "databind: missingdir\\A.TXT: its folder does not exist", 255},
                      Case{"databind x onto a full disk", "env DOSRT_FAULT=write:1 databind x lib.dat sub",
                           "Disk full?\n", "databind: sub\\A.TXT: No space left on device", 255},
                      Case{"databind l of a missing file", "databind l nosuch.dat", sj("ファイルが見つかりません.\n"),
                           "databind: nosuch.dat: No such file or directory", 255},
                      Case{"databind l of a folder", "databind l sub", sj("ファイルが見つかりません.\n"),
                           "databind: sub: Is a directory", 255},
                      Case{"databind l of a FIFO", "databind l pipe", sj("ファイルが見つかりません.\n"),
                           "databind: pipe: not a regular file (a FIFO, a socket or a device)", 255},
                      Case{"databind e of a missing library", "databind e a.txt nosuch.dat",
                           sj("ファイル名が不正です.\n"), "databind: nosuch.dat: No such file or directory", 255},
                      Case{"bankman with TMP a file", "env TMP=tmpfile bankman lib +piano",
                           "Can't creat temporary file 'tmpfile\\$bnktmp$.$$$'\n",
                           "bankman: tmpfile\\$bnktmp$.$$$: its folder does not exist", 1},
                      Case{"bankman with TMP a missing folder", "env TMP=nowhere bankman lib +piano",
                           "Can't creat temporary file 'nowhere\\$bnktmp$.$$$'\n",
                           "bankman: nowhere\\$bnktmp$.$$$: its folder does not exist", 1},
                      Case{"tuneconv of a missing song", "tuneconv nosuch", "Can't open file 'nosuch.bgm'\n",
                           "tuneconv: nosuch.bgm: No such file or directory", 255},
                      Case{"tuneconv onto a folder", "tuneconv song", "Can't creat file 'song01.mmd'\n",
                           "tuneconv: song01.mmd: Is a directory", 255},
                      Case{"dosrt music of a missing file", "dosrt music nosuch.mus", "music: load failed\n",
                           "dosrt music: nosuch.mus: No such file or directory", 1},
                      Case{"dosrt music of a file that is no music", "dosrt music a.txt", "music: load failed\n",
                           "dosrt music: a.txt: no music data the kernel can load", 1}),
    test_support::NameFromWhat{});

}  // namespace
