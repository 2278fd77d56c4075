// The loader end to end: real driver modules from tests/fixtures, the
// stand-in kernel, the persistent machine of the scratch folder.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

using e2e::sj;

const std::string kUsage =
    "Multi module music driver DEDEDO/VZN qdr driver loader version 2.30\n"
    "        by the DEDEDO/VZN development team\n"
    "usage ;\n"
    "        drvload.exe <-|/[w]> [filename] <driver's option...>\n"
    "option ;\n" +
    sj("        w     強制組み込み\n");
const std::string kNotResident = sj("DEDEDO/VZN が常駐してません。\n");
const std::string kOptionError = sj("オプションのエラーです。\n");
const std::string kDuplicate = sj("同じIDのドライバがすでに組み込まれています。\n");
const std::string kTableFull = sj("QORVZNのドライバーテーブルがいっぱいです。\n");
const std::string kProbeTitle = "probe driver\nsegments ok\n";
const int kProbeSize = int(e2e::read_file(e2e::fixture("probe.qdr")).size());

std::string not_found(const std::string& name) { return "loading...'" + name + sj("' が見つかりません。\n"); }

std::string channels(int n) { return sj("音源が " + std::to_string(n) + "チャンネル使用可能です。\n"); }

// The report of a registered driver; its segment shows as "...." (see masked()).
std::string report(const std::string& id, int size, const std::string& type) {
  char sizes[8];
  std::snprintf(sizes, sizeof sizes, "%5d", size);
  return sj("常駐しました。 \n   Enabled : [") + id + "] seg=....(h) size=" + sizes + "(Bytes) Type=" + type +
         "\n\n";
}

// The output with every "seg=xxxx(h)" of four lower-case hexadecimal digits
// turned into "seg=....(h)"; the digits go to *segments.
std::string masked(const std::string& out, std::vector<std::string>* segments = nullptr) {
  static const std::string head = "seg=", tail = "(h)";
  std::string result;
  size_t from = 0;
  for (size_t at; (at = out.find(head, from)) != std::string::npos; from = at) {
    size_t digits = at + head.size();
    bool hex = digits + 4 + tail.size() <= out.size() && out.compare(digits + 4, tail.size(), tail) == 0;
    for (size_t i = 0; hex && i < 4; ++i) hex = std::isxdigit(uint8_t(out[digits + i])) && !std::isupper(uint8_t(out[digits + i]));
    result.append(out, from, digits - from);
    at = digits;
    if (!hex) continue;
    if (segments) segments->push_back(out.substr(digits, 4));
    result += "....";
    at = digits + 4;
  }
  return result + out.substr(from);
}

class Drvload : public ::testing::Test {
 protected:
  void SetUp() override { put_fixture("probe"); }

  void kernel() { ASSERT_EQ(s.run("dosrt", {"kernel"}).status, 0); }

  // A built fixture copied into the scratch folder.
  void put_fixture(const std::string& name, const std::string& as = "") {
    s.write(as.empty() ? name + ".qdr" : as, fixture_bytes(name));
  }
  static std::string fixture_bytes(const std::string& name) { return e2e::read_file(e2e::fixture(name + ".qdr")); }

  e2e::Result drvload(const std::vector<std::string>& args, const e2e::Options& options = {}) {
    return s.run("drvload", args, options);
  }
  std::string mem() { return s.run("dosrt", {"mem"}).out; }
  std::string drvstat() { return s.run("drvstat", {}).out; }

  e2e::Scratch s;
};

TEST_F(Drvload, UsageComesFirstWithOrWithoutTheKernel) {
  e2e::Result r = drvload({});
  EXPECT_EQ(r.out, kUsage);
  EXPECT_EQ(r.status, 255);
  kernel();
  r = drvload({});
  EXPECT_EQ(r.out, kUsage);
  EXPECT_EQ(r.status, 255);
}

TEST_F(Drvload, WithoutTheKernelNothingIsTouched) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"-w"}, {"probe"}, {"/x", "probe"}}) {
    const e2e::Result r = drvload(args);
    EXPECT_EQ(r.out, kNotResident);
    EXPECT_EQ(r.status, 255);
  }
}

TEST_F(Drvload, SwitchArgument) {
  kernel();
  e2e::Result r = drvload({"-w"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);
  // Every bad letter is reported once; w still sets the force switch.
  r = drvload({"/wxy", "probe"});
  EXPECT_EQ(masked(r.out), kOptionError + kOptionError + "loading...\r" + kProbeTitle + channels(1) +
                               report("PROBE", kProbeSize, "SOUND-Driver"));
  r = drvload({"/W", "probe"});
  EXPECT_EQ(masked(r.out), "loading...\r" + kProbeTitle + channels(1) + report("PROBE", kProbeSize, "SOUND-Driver"));
  // Only the first argument carries switches: "/w" after a name is the driver's.
  r = drvload({"probe", "/w", "/q1=0w"});
  EXPECT_EQ(r.out, "loading...\r" + kDuplicate);
}

TEST_F(Drvload, NameResolution) {
  kernel();
  struct Case {
    std::string word, resolved;
  } cases[] = {
      {"FOO", "foo.qdr"},
      {"foo.drv", "foo.drv"},
      {"foo.", "foo."},
      {"averylongname", "averylon.qdr"},
      {"Dir\\Sub/Name.Ext4", "dir\\sub/name.ext"},
      {"X:NAME", "x:name.qdr"},
      // The second byte of a double-byte character is left alone.
      {sj("アBC"), sj("アbc.qdr")},
  };
  for (const Case& c : cases) {
    const e2e::Result r = drvload({c.word});
    EXPECT_EQ(r.out, not_found(c.resolved)) << c.word;
  }
  // The lower-cased name is what is opened.
  put_fixture("ptimer", "timer.drv");
  EXPECT_EQ(masked(drvload({"TIMER.DRV"}).out),
            "loading...\r" + kProbeTitle + sj("タイマーを初期化しました。\n") + report("PROBET", kProbeSize, "TIMER-Driver"));
}

TEST_F(Drvload, CommasMakeRequestsAndEachSeesOnlyItsOwnOptions) {
  kernel();
  // A trailing or leading comma makes no second request.
  EXPECT_EQ(masked(drvload({"probe", ","}).out),
            "loading...\r" + kProbeTitle + channels(1) + report("PROBE", kProbeSize, "SOUND-Driver"));
  EXPECT_EQ(drvload({",probe"}).out, "loading...\r" + kDuplicate);

  put_fixture("ptimer");
  put_fixture("petc");
  const e2e::Result r =
      drvload({"ptimer", "/p=1", "/q1=1p", "/q2=0q,", "petc", "/q", "/q1=1p", "/q2=0q", "/ret=7"});
  EXPECT_EQ(masked(r.out), "loading...\r" + kProbeTitle +
                               "p/1 AX=0001 CX=0001 DX=0000 ES:BX kept regs kept\n"
                               "q/0 AX=0000 CX=0000 DX=0000 ES:BX kept regs kept\n" +
                               sj("タイマーを初期化しました。\n") + report("PROBET", kProbeSize, "TIMER-Driver") +
                               "loading...\r" + kProbeTitle +
                               "p/1 AX=0000 CX=0000 DX=0000 ES:BX kept regs kept\n"
                               "q/0 AX=0000 CX=0001 DX=0000 ES:BX kept regs kept\n" +
                               report("PROBEE", kProbeSize, "ETC-Driver"));
}

TEST_F(Drvload, MissingFileIsReportedOnTheLoadingLineAndTheRunGoesOn) {
  kernel();
  const e2e::Result r = drvload({"missing", "/q1=0x,", "probe"});
  EXPECT_EQ(masked(r.out),
            not_found("missing.qdr") + "loading...\r" + kProbeTitle + channels(1) + report("PROBE", kProbeSize, "SOUND-Driver"));
  EXPECT_EQ(r.status, 1);
}

TEST_F(Drvload, FileThatExistsButDoesNotOpenIsReportedByItsResolvedName) {
  kernel();
  std::filesystem::create_directories(s.path("lib/cannot.qdr"));
  e2e::Options options;
  options.env["PATH"] = s.path("lib").string();
  const e2e::Result r = drvload({"CANNOT,", "probe"}, options);
  EXPECT_EQ(masked(r.out), "loading..." + sj("'cannot.qdr' が open できません。\n") + "loading...\r" + kProbeTitle +
                               channels(1) + report("PROBE", kProbeSize, "SOUND-Driver"));
}

TEST_F(Drvload, SearchesThePathAndShowsTheResolvedName) {
  kernel();
  put_fixture("ptimer", "lib/drivers/pathdrv.qdr");
  e2e::Options options;
  options.env["PATH"] = "/usr/bin:" + s.path("lib").string() + ":" + s.path("lib/drivers/").string();
  EXPECT_EQ(masked(drvload({"PATHDRV"}, options).out),
            "loading...\r" + kProbeTitle + sj("タイマーを初期化しました。\n") + report("PROBET", kProbeSize, "TIMER-Driver"));
  // Without the folder on PATH the name is looked for only where it says.
  EXPECT_EQ(drvload({"pathdrv"}).out, not_found("pathdrv.qdr"));
  options.unset.push_back("PATH");
  options.env.erase("PATH");
  EXPECT_EQ(drvload({"pathdrv"}, options).out, not_found("pathdrv.qdr"));
}

TEST_F(Drvload, ModuleBlockBoundary) {
  kernel();
  // 65263 bytes take a block of 65519 bytes, the largest there is.
  std::string big = fixture_bytes("petc");
  big.resize(65263, '\0');
  s.write("big.qdr", big);
  std::vector<std::string> segments;
  e2e::Result r = drvload({"big"});
  EXPECT_EQ(masked(r.out, &segments), "loading...\r" + kProbeTitle + report("PROBEE", 65263, "ETC-Driver"));
  ASSERT_EQ(segments.size(), 1u);
  // The kept block is 4095 paragraphs and owns itself.
  const std::string upper_seg = [&] {
    std::string u = segments[0];
    for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
    return u;
  }();
  EXPECT_NE(mem().find(upper_seg + "      65520  "), std::string::npos) << mem();

  // One byte more, and the request of 65520 bytes is refused; the rest of the
  // run is not handled.
  big.push_back('\0');
  s.write("bigger.qdr", big);
  r = drvload({"-w", "bigger,", "probe"});
  EXPECT_EQ(r.out, "loading...\r" + sj("メモリーが 65520bytes 足りません。\n"));
  EXPECT_EQ(r.status, 255);
  // A file past 16 bits is refused with its whole count, never wrapped.
  big.resize(100000, '\0');
  s.write("huge.qdr", big);
  r = drvload({"huge"});
  EXPECT_EQ(r.out, "loading...\r" + sj("メモリーが 100256bytes 足りません。\n"));
  EXPECT_EQ(r.status, 255);
}

TEST_F(Drvload, ModuleOneByteTooLargeForMemoryGetsTheMemoryMessage) {
  e2e::Options small;
  small.env["DOSRT_MEMORY"] = "64";
  ASSERT_EQ(s.run("dosrt", {"kernel"}, small).status, 0);
  const std::string image = s.read("machine");
  const std::string module = fixture_bytes("petc");
  // Loads a module of that many bytes into the machine as it was before.
  const auto load = [&](size_t size) {
    s.write("machine", image);
    std::string bytes = module;
    bytes.resize(size, '\0');
    s.write("fill.qdr", bytes);
    return drvload({"fill"});
  };
  const auto registered = [&](size_t size) { return load(size).out.find("Enabled") != std::string::npos; };
  // The largest module this machine takes, by halving.
  size_t fits = module.size(), too_large = 65263;
  ASSERT_TRUE(registered(fits));
  ASSERT_FALSE(registered(too_large));
  while (too_large - fits > 1) {
    const size_t middle = (fits + too_large) / 2;
    (registered(middle) ? fits : too_large) = middle;
  }
  // One byte more is the loader's own message, never a fault of the machine.
  const e2e::Result r = load(too_large);
  EXPECT_EQ(r.out, "loading...\r" + sj("メモリーが " + std::to_string(too_large + 256) + "bytes 足りません。\n"));
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err, "");
}

TEST_F(Drvload, RunningOutOfMemoryKeepsTheDriversRegisteredBefore) {
  kernel();
  std::string big = fixture_bytes("petc");
  big.resize(65263, '\0');
  s.write("big.qdr", big);
  std::vector<std::string> args = {"-w"};
  for (int i = 0; i < 12; ++i) args.push_back(i == 0 ? "big" : ",big");
  const e2e::Result r = drvload(args);
  EXPECT_EQ(r.status, 255);
  const std::string ok = "loading...\r" + kProbeTitle + report("PROBEE", 65263, "ETC-Driver");
  const std::string out = masked(r.out);
  size_t loaded = 0;
  while (out.compare(loaded * ok.size(), ok.size(), ok) == 0) ++loaded;
  EXPECT_GE(loaded, 2u);
  EXPECT_LT(loaded, 12u);
  std::string expected;
  for (size_t i = 0; i < loaded; ++i) expected += ok;
  EXPECT_EQ(out, expected + "loading...\r" + sj("メモリーが 65519bytes 足りません。\n"));
  // They were committed with the machine despite the status.
  const std::string listing = drvstat();
  size_t listed = 0;
  for (size_t at = listing.find("PROBEE"); at != std::string::npos; at = listing.find("PROBEE", at + 1)) ++listed;
  EXPECT_EQ(listed, loaded) << listing;
}

TEST_F(Drvload, InitResultIsJudgedByTheDriverType) {
  kernel();
  put_fixture("ptimer");
  put_fixture("petc");
  put_fixture("podd");
  const std::string loaded = "loading...\r" + kProbeTitle;
  // A rejected driver makes the status 1.
  struct Case {
    std::vector<std::string> args;
    std::string out;
    int status;
  } cases[] = {
      {{"probe", "/ret=0"}, loaded + sj("音源が搭載されていません。\n") + "\n", 1},
      {{"ptimer", "/ret=0"}, loaded + sj("タイマーが使用不能です。\n") + "\n", 1},
      {{"petc", "/ret=0"}, loaded + sj("組み込めません。\n") + "\n", 1},
      {{"podd", "/ret=1"}, loaded + "\n", 1},
      // Rejected drivers were not registered, so these are no duplicates.
      {{"probe", "/ret=6"}, loaded + channels(6) + report("PROBE", kProbeSize, "SOUND-Driver"), 0},
      {{"ptimer", "/ret=0ffffh"}, loaded + sj("タイマーを初期化しました。\n") + report("PROBET", kProbeSize, "TIMER-Driver"), 0},
      {{"petc", "/ret=1"}, loaded + report("PROBEE", kProbeSize, "ETC-Driver"), 0},
      {{"podd", "/ret=1"}, loaded + "\n", 1},
  };
  for (const Case& c : cases) {
    const e2e::Result r = drvload(c.args);
    EXPECT_EQ(masked(r.out), c.out) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args[1];
  }
  // A sound driver's count is signed.
  EXPECT_EQ(masked(drvload({"-w", "probe", "/ret=65535"}).out),
            loaded + channels(-1) + report("PROBE", kProbeSize, "SOUND-Driver"));
}

TEST_F(Drvload, SameIdIsRefusedUnlessForced) {
  kernel();
  std::vector<std::string> first, second;
  masked(drvload({"probe"}).out, &first);
  // Refused before anything of the driver runs: no title.
  const e2e::Result refused = drvload({"probe"});
  EXPECT_EQ(refused.out, "loading...\r" + kDuplicate);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(masked(drvload({"-w", "probe"}).out, &second),
            "loading...\r" + kProbeTitle + channels(1) + report("PROBE", kProbeSize, "SOUND-Driver"));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  // Kept blocks stack up from the top of memory.
  EXPECT_LT(std::stoul(second[0], nullptr, 16), std::stoul(first[0], nullptr, 16));
}

TEST_F(Drvload, TableFullAfterSixteenRegistrations) {
  kernel();
  put_fixture("petc");
  std::vector<std::string> args = {"-w"};
  for (int i = 0; i < 17; ++i) args.insert(args.end(), {"probe", ","});
  args.push_back("petc");
  const e2e::Result r = drvload(args);
  const std::string ok = "loading...\r" + kProbeTitle + channels(1) + report("PROBE", kProbeSize, "SOUND-Driver");
  std::string expected;
  for (int i = 0; i < 16; ++i) expected += ok;
  // No empty line after the table-full message; the next request begins.
  expected += "loading...\r" + kProbeTitle + channels(1) + kTableFull;
  expected += "loading...\r" + kProbeTitle + kTableFull;
  EXPECT_EQ(masked(r.out), expected);
  EXPECT_EQ(r.status, 1);
}

TEST_F(Drvload, IdFieldWithoutNulIsItsSixteenCharacters) {
  kernel();
  put_fixture("pnoid");
  EXPECT_EQ(masked(drvload({"pnoid"}).out),
            "loading...\r" + kProbeTitle + channels(1) + report("ABCDEFGHIJKLMNOP", kProbeSize, "SOUND-Driver"));
  EXPECT_EQ(drvload({"pnoid"}).out, "loading...\r" + kDuplicate);
  EXPECT_NE(drvstat().find("ABCDEFGHIJKLMNOP"), std::string::npos);
}

TEST_F(Drvload, OptionQueryRegisters) {
  kernel();
  struct Case {
    std::vector<std::string> words;
    std::string lines;
  } cases[] = {
      {{"/Vol=10", "-mode:fast", "x=1", "/q1=1vol", "/q2=2mode", "/q3=0x", "/q4=2x", "/q5=0vol", "/q6=6Vol",
        "/q7=6nosuch", "/q8=2nosuch", "/q9=1vo"},
       "vol/1 AX=000A CX=0001 DX=0000 ES:BX kept regs kept\n"
       "mode/2 AX=0002 CX=0001 DX=0000 text=[fast] regs kept\n"
       "x/0 AX=0000 CX=0000 DX=0000 ES:BX kept regs kept\n"
       "x/2 AX=0002 CX=0000 DX=0000 ES:BX=FFFF:0000 regs kept\n"
       "vol/0 AX=FFFF CX=0001 DX=0001 ES:BX kept regs kept\n"
       "Vol/6 AX=FFFF CX=0001 DX=0001 ES:BX kept regs kept\n"
       "nosuch/6 AX=0000 CX=0000 DX=0000 ES:BX kept regs kept\n"
       "nosuch/2 AX=0002 CX=0000 DX=0000 ES:BX=FFFF:0000 regs kept\n"
       "vo/1 AX=0000 CX=0000 DX=0000 ES:BX kept regs kept\n"},
      {{"/vol", "/volume=3", "/s=", "/e", "/x=Off", "/q1=0vol", "/q2=1vol", "/q3=0VOLUME", "/q4=3s", "/q5=1s",
        "/q6=2e", "/q7=4x", "/q8=2s", "/q9=5x"},
       "vol/0 AX=0000 CX=0001 DX=0000 ES:BX kept regs kept\n"
       "vol/1 AX=FFFF CX=0001 DX=0001 ES:BX kept regs kept\n"
       "VOLUME/0 AX=FFFF CX=0001 DX=0001 ES:BX kept regs kept\n"
       "s/3 AX=FFFF CX=0001 DX=0001 ES:BX kept regs kept\n"
       "s/1 AX=0000 CX=0001 DX=0000 ES:BX kept regs kept\n"
       "e/2 AX=0002 CX=0001 DX=0001 ES:BX=FFFF:FFFF regs kept\n"
       "x/4 AX=0001 CX=0001 DX=0000 ES:BX kept regs kept\n"
       "s/2 AX=0002 CX=0001 DX=0000 text=[] regs kept\n"
       "x/5 AX=FFFF CX=0001 DX=0001 ES:BX kept regs kept\n"},
      // Any other service number changes no register.
      {{"/u"}, "ah3 regs kept\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-w", "probe"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(masked(drvload(args).out),
              "loading...\r" + kProbeTitle + c.lines + channels(1) + report("PROBE", kProbeSize, "SOUND-Driver"));
  }
}

TEST_F(Drvload, FileLoadServices) {
  kernel();
  s.write("hundred.bin", "hello, file" + std::string(89, '.'));
  s.write("empty.bin", "");
  s.write("largest.bin", std::string(65519, 'L'));
  s.write("toolarge.bin", std::string(65520, 'x'));
  // Past 16 bits: a 16-bit size would wrap to a small block for a large file.
  s.write("wraps.bin", std::string(65536 + 100, 'w'));
  struct Case {
    std::string word;
    std::string line;
  } cases[] = {
      {"/f1=hundred.bin", "load1 AX=0000 CX=1234 DX=5678 BX kept size=0007 data=[hello, file.....] regs kept\n"},
      {"/f1=empty.bin", "load1 AX=FFFF CX=1234 DX=5678 BX kept ES kept regs kept\n"},
      {"/f1=nosuch.bin", "load1 AX=FFFF CX=1234 DX=5678 BX kept ES kept regs kept\n"},
      // Used as given: no default extension, no search.
      {"/f1=hundred", "load1 AX=FFFF CX=1234 DX=5678 BX kept ES kept regs kept\n"},
      {"/f2=empty.bin", "load2 AX=FFFF CX=1234 DX=5678 BX kept ES kept regs kept\n"},
      {"/f1=largest.bin", "load1 AX=0000 CX=1234 DX=5678 BX kept size=0FFF data=[LLLLLLLLLLLLLLLL] regs kept\n"},
      {"/f1=toolarge.bin", "load1 AX=FFFF CX=1234 DX=5678 BX kept ES kept regs kept\n"},
      {"/f2=wraps.bin", "load2 AX=FFFF CX=1234 DX=5678 BX kept ES kept regs kept\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(masked(drvload({"-w", "probe", c.word}).out),
              "loading...\r" + kProbeTitle + c.line + channels(1) + report("PROBE", kProbeSize, "SOUND-Driver"))
        << c.word;
  }
}

TEST_F(Drvload, FileLoadThatDoesNotFitLeavesNoBlock) {
  e2e::Options small;
  small.env["DOSRT_MEMORY"] = "128";
  ASSERT_EQ(s.run("dosrt", {"kernel"}, small).status, 0);
  s.write("largest.bin", std::string(65519, 'L'));
  const std::string before = mem();
  // Room for one block of 65519 bytes in a 128 KiB machine, not for two.
  EXPECT_EQ(masked(drvload({"probe", "/f2=largest.bin", "/q1=2f1", "/f1=largest.bin", "/ret=0"}).out),
            "loading...\r" + kProbeTitle + "f1/2 AX=0002 CX=0001 DX=0000 text=[largest.bin] regs kept\n" +
                "load1 AX=0000 CX=1234 DX=5678 BX kept size=0FFF data=[LLLLLLLLLLLLLLLL] regs kept\n"
                "load2 AX=FFFF CX=1234 DX=5678 BX kept ES kept regs kept\n" +
                sj("音源が搭載されていません。\n") + "\n");
  EXPECT_EQ(mem(), before);
}

TEST_F(Drvload, ResidentFileLoadOutlivesARejectedDriver) {
  kernel();
  s.write("keep.bin", std::string(100, 'k'));
  s.write("temp.bin", std::string(200, 't'));
  const std::string before = mem();
  const e2e::Result r = drvload({"probe", "/f1=temp.bin", "/f2=keep.bin", "/ret=0"});
  EXPECT_EQ(r.out, "loading...\r" + kProbeTitle +
                       "load1 AX=0000 CX=1234 DX=5678 BX kept size=000D data=[tttttttttttttttt] regs kept\n"
                       "load2 AX=0000 CX=1234 DX=5678 BX kept size=0007 data=[kkkkkkkkkkkkkkkk] regs kept\n" +
                       sj("音源が搭載されていません。\n") + "\n");
  const std::string after = mem();
  // Only the block of service 02h stays: 7 paragraphs at the top of memory;
  // the module block and the block of service 01h are gone.
  EXPECT_EQ(after.find("        208  "), std::string::npos) << after;
  EXPECT_NE(after.find("        112  "), std::string::npos) << after;
  EXPECT_EQ(before.find("        112  "), std::string::npos) << before;
  EXPECT_EQ(drvstat().find("PROBE"), std::string::npos);
}

TEST_F(Drvload, DriverThatNeverReturnsLeavesTheMachineUnchanged) {
  kernel();
  put_fixture("ploop");
  ASSERT_EQ(masked(drvload({"probe"}).out).substr(0, 11), "loading...\r");
  const std::string image = s.read("machine");
  e2e::Options options;
  options.env["DOSRT_WATCHDOG"] = "100000";
  const e2e::Result r = drvload({"-w", "probe,", "ploop"}, options);
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.err.find("watchdog"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("the machine image was left as it was before this run"), std::string::npos) << r.err;
  EXPECT_EQ(s.read("machine"), image);
}

TEST_F(Drvload, TitleWithoutDollarStopsAtTheEndOfItsSegment) {
  kernel();
  // A module whose title lies at the end of a 65263-byte file and has no "$".
  std::string module = fixture_bytes("petc");
  module.resize(65263, '\0');
  const uint16_t title = 0xFFEF - 16;
  module[0x24] = char(title & 0xFF);
  module[0x25] = char(title >> 8);
  module.replace(module.size() - 16, 16, "ABCDEFGHIJKLMNOP");
  s.write("notitle.qdr", module);
  const e2e::Result r = drvload({"notitle"});
  EXPECT_EQ(r.status, 0);
  const std::string head = "loading...\rABCDEFGHIJKLMNOP";
  ASSERT_EQ(r.out.substr(0, head.size()), head);
  // At most the 17 bytes left of the segment come before the driver's own output.
  const size_t init_output = r.out.find("segments ok\n");
  ASSERT_NE(init_output, std::string::npos);
  EXPECT_LE(init_output - head.size(), 17u);
}

TEST_F(Drvload, HostCommandLinesPastTheDosLimitsKeepTheCounts) {
  kernel();
  // 40 option words: the first 32 are visible, the rest are ignored with a note.
  std::vector<std::string> args = {"-w", "probe", "/q1=0o28", "/q2=0o29", "/q3=0o36"};
  for (int i = 0; i < 37; ++i) args.push_back("/o" + std::to_string(i));
  e2e::Result r = drvload(args);
  EXPECT_EQ(masked(r.out), "loading...\r" + kProbeTitle +
                               "o28/0 AX=0000 CX=0001 DX=0000 ES:BX kept regs kept\n"
                               "o29/0 AX=0000 CX=0000 DX=0000 ES:BX kept regs kept\n"
                               "o36/0 AX=0000 CX=0000 DX=0000 ES:BX kept regs kept\n" +
                               channels(1) + report("PROBE", kProbeSize, "SOUND-Driver"));
  EXPECT_NE(r.err.find("option words"), std::string::npos) << r.err;

  // 300 requests: 256 are handled.
  std::string many;
  for (int i = 0; i < 300; ++i) many += "m,";
  r = drvload({many});
  std::string expected;
  for (int i = 0; i < 256; ++i) expected += not_found("m.qdr");
  EXPECT_EQ(r.out, expected);
  EXPECT_NE(r.err.find("load requests"), std::string::npos) << r.err;

  // Past the 1024-byte argument text only whole requests are kept.
  r = drvload({"missing,", std::string(1100, 'x')});
  EXPECT_EQ(r.out, not_found("missing.qdr"));
  EXPECT_NE(r.err.find("argument text"), std::string::npos) << r.err;
}

TEST_F(Drvload, SampleDriversLoadWithTheirOptions) {
  kernel();
  const auto samples = e2e::program("drvload").parent_path() / ".." / "samples";
  for (const char* name : {"fmsound.qdr", "tempo.qdr", "voices.qdr", "voices.dat"})
    s.write(name, e2e::read_file(samples / name));
  std::vector<std::string> segments;
  e2e::Result r = drvload({"fmsound", "/port=288h", "/vol=90", ",", "tempo", "/rate=200"});
  EXPECT_EQ(masked(r.out, &segments),
            "loading...\rFM sound sample driver 1.10\r\n  port 0288h, volume 90\r\n"
            "  no board answers: silent channels\r\n" +
                channels(6) + report("FMSOUND", 384, "SOUND-Driver") +
                "loading...\rTempo timer sample driver 2.00\r\n" + sj("タイマーを初期化しました。\n") +
                report("TEMPO", 171, "TIMER-Driver"));
  r = drvload({"-w", "tempo", "/rate=5,", "voices", "/list=on"});
  const std::string refused = "loading...\rTempo timer sample driver 2.00\r\n  rate out of range\r\n" +
                              sj("タイマーが使用不能です。\n") + "\nloading...\rVoice table sample driver 1.00\r\n";
  EXPECT_EQ(r.out.substr(0, refused.size()), refused);
  EXPECT_NE(r.out.find("; voice table: name, algorithm, feedback\r\n"), std::string::npos) << r.out;
  const std::string listing = drvstat();
  for (const char* id : {"FMSOUND", "TEMPO", "VOICES"}) EXPECT_NE(listing.find(id), std::string::npos) << id;
}

}  // namespace
