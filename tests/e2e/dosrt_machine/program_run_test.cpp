// A program's run as a DOS process: what it is given, what its end frees,
// and which runs keep the machine.
#include <gtest/gtest.h>

#include "tests/support/e2e.h"

namespace {

e2e::Options with(std::map<std::string, std::string> env) {
  e2e::Options o;
  o.env = std::move(env);
  o.env.emplace("DOSRT_MEMORY", "128");
  return o;
}

e2e::Result probe(const e2e::Scratch& s, const std::vector<std::string>& args, const e2e::Options& o) {
  return e2e::run_in(s.dir(), MACHINE_PROBE, args, o);
}

const char* const kKeptListing =
    "Block     Bytes  Owner     Name\n"
    "0081     128736  free\n"
    "1FF0        256  KEPT      KEPT\n"
    "Free: 128736 bytes in 1 block, largest 128736 bytes\n";

TEST(ProgramRun, SeesItsArgumentsEnvironmentAndCommandTail) {
  e2e::Scratch s;
  e2e::Result r = probe(s, {"a.qdr", "/vol=10", "status=3"}, with({{"PROBE", "x=y"}}));
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(r.out,
            "argc=4\nargv[1]=a.qdr\nargv[2]=/vol=10\nargv[3]=status=3\nPROBE=x=y\n"
            "tail=[ a.qdr /vol=10 status=3] name=PROBE\n");
  EXPECT_EQ(r.err, "");
}

TEST(ProgramRun, ArgumentsArriveAsCp932AndLeaveInTheHostCodePage) {
  e2e::Scratch s;
  struct Row { const char* codepage; std::string arg, env; };
  const Row rows[] = {
      {"utf-8", "音楽.bgm", "テスト"},                  // converted on the way in and out
      {"932", e2e::sj("音楽.bgm"), e2e::sj("テスト")},  // passed as they are
  };
  for (const Row& r : rows) {
    e2e::Result got = probe(s, {r.arg}, with({{"DOSRT_CODEPAGE", r.codepage}, {"PROBE", r.env}}));
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.out, "argc=2\nargv[1]=" + r.arg + "\nPROBE=" + r.env + "\ntail=[ " + r.arg + "] name=PROBE\n")
        << r.codepage;
  }
}

TEST(ProgramRun, StatusMinusOneIs255) {
  e2e::Scratch s;
  EXPECT_EQ(probe(s, {"status=-1"}, with({})).status, 255);
}

TEST(ProgramRun, ExclusiveRunKeepsWhatItKeptAndFreesTheRest) {
  e2e::Scratch s;
  e2e::Result r = probe(s, {"take", "keep", "take"}, with({{"PROBE_USE", "exclusive"}}));
  EXPECT_EQ(r.status, 0) << r.err;
  r = s.run("dosrt", {"mem"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kKeptListing);
  // The next run starts on the kept machine and keeps one more block.
  probe(s, {"keep"}, with({{"PROBE_USE", "exclusive"}}));
  EXPECT_NE(s.run("dosrt", {"mem"}).out.find("1FDF        256  KEPT      KEPT\n1FF0        256  KEPT      KEPT\n"),
            std::string::npos);
}

TEST(ProgramRun, SharedAndPrivateRunsNeverCommit) {
  e2e::Scratch s;
  ASSERT_EQ(probe(s, {"keep"}, with({{"PROBE_USE", "exclusive"}})).status, 0);
  std::string image = s.read("machine");
  for (const char* use : {"shared", "private"}) {
    e2e::Result r = probe(s, {"keep", "take"}, with({{"PROBE_USE", use}}));
    EXPECT_EQ(r.status, 0) << use << r.err;
    EXPECT_EQ(s.read("machine"), image) << use;
  }
  EXPECT_EQ(s.run("dosrt", {"mem"}).out, kKeptListing);
}

TEST(ProgramRun, PrivateRunWritesNoImage) {
  e2e::Scratch s;
  EXPECT_EQ(probe(s, {"keep"}, with({})).status, 0);
  EXPECT_FALSE(s.exists("machine"));
  EXPECT_FALSE(s.exists("machine.lock"));
}

TEST(ProgramRun, TooLittleMemoryToStartIsAFatalError) {
  e2e::Scratch s;
  e2e::Options o = with({});
  o.env["DOSRT_MEMORY"] = "16";
  e2e::Result r = probe(s, {std::string(40000, 'x')}, o);  // an environment cannot hold it, but the PSP fits
  EXPECT_EQ(r.status, 0) << r.err;
  o.env["PROBE"] = std::string(11000, 'p');  // 16 KiB: no room for this environment and the program block
  r = probe(s, {}, o);
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "dosrt: not enough memory to start PROBE\n");
}

}  // namespace
