// Host paths below a folder too deep for DOS's limits: each program uses the
// file named, never one in the folder above that a cut to 65 characters
// would reach; where no form fits, the run ends before any file is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/e2e.h"

namespace {

namespace fs = std::filesystem;
using e2e::sj;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

fs::path sample(const std::string& name) { return fs::path(DOSRT_BIN_DIR).parent_path() / "samples" / name; }

// F: a folder of 66 characters whose last name is one letter, so that its
// DOS form cut to a folder of 65 names the folder above, which holds files
// of the same names.
class DeepFolder {
 public:
  DeepFolder() {
    const std::string base = s.dir().string();
    if (base.size() + 4 > 66) return;
    above = base + "/" + std::string(66 - base.size() - 3, 'p');
    F = above + "/x";
    fs::create_directories(F);
  }
  bool usable() const { return !F.empty(); }
  e2e::Result run(const std::string& program, const std::vector<std::string>& args, e2e::Options options = {}) {
    options.env.try_emplace("TMP", s.dir().string());
    return s.run(program, args, options);
  }
  e2e::Scratch s;
  std::string above, F;
};

class DeepPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!d.usable()) GTEST_SKIP() << "the scratch folder's name is too long for the case";
  }
  DeepFolder d;
};

TEST_F(DeepPaths, DrvloadLoadsTheModuleOfTheFolderNamed) {
  fs::copy_file(e2e::fixture("probe.qdr"), d.F + "/m.qdr");
  fs::copy_file(sample("minimal.qdr"), d.above + "/m.qdr");
  ASSERT_EQ(d.run("dosrt", {"kernel"}).status, 0);
  const e2e::Result r = d.run("drvload", {d.F + "/m"});
  EXPECT_TRUE(contains(r.out, "loading...\rprobe driver\n")) << r.out;
  EXPECT_FALSE(contains(r.out, "Minimal")) << r.out;
  EXPECT_TRUE(contains(r.err, "argument 1 (" + d.F + "/m): Y: is " + d.F + " for this run")) << r.err;
}

// A driver's option value below the deep folder gets the same drive, and the
// driver's file load reads the file named.
TEST_F(DeepPaths, ADriverOptionValueReachesTheFileNamed) {
  d.s.write(d.F.substr(d.s.dir().string().size() + 1) + "/data.bin", "hi");
  d.s.write(d.above.substr(d.s.dir().string().size() + 1) + "/data.bin", "no");
  ASSERT_EQ(d.run("dosrt", {"kernel"}).status, 0);
  const e2e::Result r = d.run("drvload", {e2e::fixture("probe.qdr").string(), "/f1=" + d.F + "/data.bin", "/q1=2f1"});
  EXPECT_TRUE(contains(r.out, "f1/2 AX=0002 CX=0001 DX=0000 text=[Y:\\data.bin]")) << r.out;
  EXPECT_TRUE(contains(r.out, "load1 AX=0000 CX=1234 DX=5678 BX kept size=0001 data=[hi]")) << r.out;
}

TEST_F(DeepPaths, DatabindBundlesTheFilesOfTheFolderNamed) {
  d.s.write(d.F.substr(d.s.dir().string().size() + 1) + "/a.txt", "mine");
  d.s.write(d.above.substr(d.s.dir().string().size() + 1) + "/a.txt", "another");
  const e2e::Result r = d.run("databind", {"a", "music.dat", d.F + "/*.txt"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string bundle = d.s.read("music.dat");
  EXPECT_TRUE(contains(bundle, "mine"));
  EXPECT_FALSE(contains(bundle, "another"));
}

TEST_F(DeepPaths, BankmanWritesAndReadsTheFolderNamed) {
  fs::copy_file(e2e::source("samples/bankman/piano.sbj"), d.F + "/song.sbj");
  fs::copy_file(e2e::source("samples/bankman/drums.sbj"), d.above + "/song.sbj");
  const std::string piano = e2e::read_file(d.F + "/song.sbj"), drums = e2e::read_file(d.above + "/song.sbj");
  e2e::Options in_f;
  in_f.cwd = d.F;
  const e2e::Result deep = d.run("bankman", {d.F + "/music", "+song"}, in_f);
  ASSERT_EQ(deep.status, 0) << deep.out;
  EXPECT_TRUE(contains(deep.out, "Y:\\music.lis:\n")) << deep.out;
  EXPECT_TRUE(fs::exists(d.F + "/music.lis"));
  EXPECT_FALSE(fs::exists(d.above + "/music.lis"));
  const e2e::Result here = d.run("bankman", {"music", "+" + d.F + "/song"});
  ASSERT_EQ(here.status, 0) << here.out;
  const std::string library = d.s.read("music.lis");
  EXPECT_TRUE(contains(library, piano.substr(piano.size() - 64)));
  EXPECT_FALSE(contains(library, drums.substr(drums.size() - 64)));
}

// Started in the deep folder, a program takes relative names from there,
// whole: nothing to cut, no drive to give.
TEST_F(DeepPaths, RelativeNamesInTheDeepFolderNeedNoDrive) {
  fs::copy_file(e2e::source("samples/bankman/piano.sbj"), d.F + "/song.sbj");
  fs::copy_file(e2e::source("samples/bankman/drums.sbj"), d.above + "/song.sbj");
  e2e::Options in_f;
  in_f.cwd = d.F;
  const e2e::Result r = d.run("bankman", {"music", "+song"}, in_f);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "music.lis:\n")) << r.out;
  EXPECT_EQ(r.err, "");
  const e2e::Result list = d.run("bankman", {"music"}, in_f);
  EXPECT_TRUE(contains(list.out, "   1 song.sbj     OPN  ")) << list.out;
  EXPECT_FALSE(fs::exists(d.above + "/music.lis"));
}

// tuneconv keeps host folders whole, however deep: no drive, no note.
TEST_F(DeepPaths, TuneconvKeepsTheFolderWhole) {
  fs::copy_file(e2e::source("samples/tuneconv/fantasia.bgm"), d.F + "/song.bgm");
  const e2e::Result r = d.run("tuneconv", {d.F + "/song"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(fs::exists(d.F + "/song01.mmd"));
  EXPECT_FALSE(contains(r.err, " for this run")) << r.err;
}

struct Refusal {
  const char* what;
  const char* program;
  std::vector<std::string> args;  // "$F" stands for the deep folder
  bool every_letter_taken;
  std::string why;
  int status;
};

class UnfitPaths : public ::testing::TestWithParam<Refusal> {};

TEST_P(UnfitPaths, EndTheRunBeforeAnyFileIsTouched) {
  const Refusal& c = GetParam();
  DeepFolder d;
  if (!d.usable()) GTEST_SKIP() << "the scratch folder's name is too long for the case";
  fs::copy_file(e2e::source("samples/bankman/piano.sbj"), d.F + "/song.sbj");
  std::vector<std::string> args = c.args;
  for (std::string& a : args)
    if (size_t at = a.find("$F"); at != std::string::npos) a.replace(at, 2, d.F);
  e2e::Options options;
  if (c.every_letter_taken)
    for (char letter = 'A'; letter <= 'Y'; ++letter) options.env[std::string("DOSRT_DRIVE_") + letter] = "/nowhere";
  const auto before = e2e::read_file(d.F + "/song.sbj");
  const e2e::Result r = d.run(c.program, args, options);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.out, "") << "the program never started";
  EXPECT_TRUE(contains(r.err, "does not fit DOS's limits")) << r.err;
  EXPECT_TRUE(contains(r.err, c.why)) << r.err;
  EXPECT_EQ(std::distance(fs::directory_iterator(d.F), fs::directory_iterator()), 1) << "nothing made beside song.sbj";
  EXPECT_EQ(e2e::read_file(d.F + "/song.sbj"), before);
}

const std::string kLongDosFolder = "C:\\" + std::string(70, 'n') + "\\lib";

INSTANTIATE_TEST_SUITE_P(
    EveryProgram, UnfitPaths,
    ::testing::Values(
        Refusal{"bankman without a free letter", "bankman", {"$F/music", "+$F/song"}, true, "no drive letter is free", 1},
        Refusal{"drvload without a free letter", "drvload", {"$F/m"}, true, "no drive letter is free", 255},
        Refusal{"databind without a free letter", "databind", {"a", "$F/music.dat", "$F/*.sbj"}, true,
                "no drive letter is free", 255},
        Refusal{"a name too long for any drive", "bankman", {"$F/" + std::string(80, 'n'), "+song"}, false,
                "too long for DOS even at the root", 1},
        Refusal{"a DOS form that does not fit", "databind", {"a", kLongDosFolder, "$F/*.sbj"}, false,
                "argument 2 (" + kLongDosFolder + ")", 255}),
    test_support::NameFromWhat{});

}  // namespace
