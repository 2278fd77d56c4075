// Host paths typed on the command line reach every program from any folder,
// as drive Z: paths, while DOS switches and option words keep their meaning.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

namespace fs = std::filesystem;
using e2e::sj;

// A host path as the programs see and print it.
std::string z(const fs::path& host) {
  std::string dos = "Z:" + host.string();
  for (char& c : dos)
    if (c == '/') c = '\\';
  return dos;
}

fs::path sample(const std::string& name) { return fs::path(DOSRT_BIN_DIR).parent_path() / "samples" / name; }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every run starts in elsewhere/, a folder that holds none of the files.
class HostPaths : public ::testing::Test {
 protected:
  HostPaths() { fs::create_directories(s.path("elsewhere")); }
  e2e::Result run(const std::string& program, const std::vector<std::string>& args, e2e::Options options = {}) {
    options.cwd = "elsewhere";
    options.env.try_emplace("TMP", s.path("tmp").string());
    fs::create_directories(s.path("tmp"));
    return s.run(program, args, options);
  }
  std::string at(const std::string& relative) const { return s.path(relative).string(); }
  e2e::Scratch s;
};

TEST_F(HostPaths, BankmanLibraryAndObjectsInUtf8NamedFolders) {
  fs::create_directories(s.path("音色"));
  fs::copy_file(e2e::source("samples/bankman/piano.sbj"), s.path("音色/piano.sbj"));
  e2e::Options utf8;
  utf8.env["DOSRT_CODEPAGE"] = "utf-8";
  e2e::Result add = run("bankman", {at("lib"), "+" + at("音色/piano")}, utf8);
  ASSERT_EQ(add.status, 0) << add.out << add.err;
  EXPECT_TRUE(contains(add.out, z(s.path("lib.lis")) + ":\n")) << add.out;
  e2e::Result list = run("bankman", {at("lib")}, utf8);
  EXPECT_EQ(list.status, 0);
  EXPECT_TRUE(contains(list.out, "   1 piano.sbj    OPN  ")) << list.out;
}

TEST_F(HostPaths, BankmanLibraryInTheHomeFolder) {
  fs::create_directories(s.path("home"));
  fs::copy_file(e2e::source("samples/bankman/piano.sbj"), s.path("elsewhere/piano.sbj"));
  e2e::Options home;
  home.env["HOME"] = at("home");
  ASSERT_EQ(run("bankman", {"~/lib", "+piano"}, home).status, 0);
  e2e::Result replace = run("bankman", {"~/lib", "-+piano"}, home);
  EXPECT_EQ(replace.status, 0) << replace.out;
  EXPECT_TRUE(contains(replace.out, z(s.path("home/lib.lis")) + ":\n")) << replace.out;
  EXPECT_TRUE(fs::exists(s.path("home/lib.lis")));
  EXPECT_FALSE(fs::exists(s.path("elsewhere/lib.lis")));
}

TEST_F(HostPaths, DrvloadModuleByHostPathWithItsSwitchAndOptions) {
  fs::create_directories(s.path("drivers"));
  fs::copy_file(sample("minimal.qdr"), s.path("drivers/minimal.qdr"));
  ASSERT_EQ(run("dosrt", {"kernel"}).status, 0);
  e2e::Result quiet = run("drvload", {at("drivers/minimal.qdr"), "/quiet"});
  EXPECT_TRUE(contains(quiet.out, "loading...\rMinimal driver 1.00\r\n" + sj("常駐しました。"))) << quiet.out;
  EXPECT_FALSE(contains(quiet.out, "hello from the init entry")) << quiet.out;
  // Files named like the switch in the current folder change nothing.
  s.write("elsewhere/-w", "");
  fs::create_directories(s.path("elsewhere/w"));
  for (const char* force : {"-w", "/w"}) {
    e2e::Result forced = run("drvload", {force, at("drivers/minimal.qdr")});
    EXPECT_TRUE(contains(forced.out, "  hello from the init entry\r\n" + sj("常駐しました。"))) << force << forced.out;
  }
  e2e::Result listed = run("drvstat", {});
  EXPECT_TRUE(contains(listed.out, " 2 MINIMAL  ")) << listed.out;
}

// A word with a single name after "/" is an option even when the host root
// holds that name.  A value that names a host path reaches the driver in DOS
// form, so the driver opens that file whatever drive is current.
TEST_F(HostPaths, DriverOptionValuesThatNameHostPathsReachTheDriverInDosForm) {
  s.write("data.bin", "hi");
  ASSERT_EQ(run("dosrt", {"kernel"}).status, 0);
  e2e::Options on_c;
  on_c.env = {{"DOSRT_DRIVE_C", at("elsewhere")}, {"HOME", s.dir().string()}};
  for (const std::string& f1 : {"/f1=" + at("data.bin"), std::string("/f1:~/data.bin")}) {
    e2e::Result r = run("drvload", {"-w", e2e::fixture("probe.qdr").string(), "/tmp", f1, "/q1=0tmp", "/q2=2f1"}, on_c);
    EXPECT_TRUE(contains(r.out, "tmp/0 AX=0000 CX=0001 DX=0000")) << r.out;
    EXPECT_TRUE(contains(r.out, "f1/2 AX=0002 CX=0001 DX=0000 text=[" + z(s.path("data.bin")) + "]")) << f1 << r.out;
    EXPECT_TRUE(contains(r.out, "load1 AX=0000 CX=1234 DX=5678 BX kept size=0001 data=[hi]")) << f1 << r.out;
  }
}

// A path whose first folder below the root is there is a path, however much
// of the rest is missing: the program reports the missing library as usual
// and takes no later word for it.
TEST_F(HostPaths, AMistypedHostPathIsNoSwitch) {
  fs::copy_file(e2e::source("samples/bankman/piano.sbj"), s.path("elsewhere/piano.sbj"));
  fs::copy_file(e2e::source("samples/bankman/strings.sbj"), s.path("elsewhere/strings.sbj"));
  e2e::Result r = run("bankman", {at("nosuch/lib"), "+piano", "+strings"});
  EXPECT_TRUE(contains(r.out, z(s.path("nosuch/lib.lis")) + ":\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "Can't creat file '" + z(s.path("nosuch/lib.lis")) + "'")) << r.out;
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(fs::exists(s.path("elsewhere/+piano.lis")));
  EXPECT_FALSE(fs::exists(s.path("nosuch")));
}

TEST_F(HostPaths, DatabindBundlesAndExtractsByHostPath) {
  fs::create_directories(s.path("dir"));
  for (const char* name : {"lyrics.txt", "notes.txt", "setlist.txt"})
    fs::copy_file(e2e::source(std::string("samples/databind/") + name), s.path(std::string("dir/") + name));
  fs::create_directories(s.path("dest"));
  e2e::Result bundle = run("databind", {"a", at("out.dat"), at("dir") + "/*.*"});
  ASSERT_EQ(bundle.status, 0) << bundle.out;
  EXPECT_TRUE(contains(bundle.out, z(s.path("out.dat")))) << bundle.out;
  e2e::Result extract = run("databind", {"x", at("out.dat"), at("dest")});
  ASSERT_EQ(extract.status, 0) << extract.out;
  // The bundle holds the names as DOS's search shows them.
  for (const char* name : {"lyrics.txt", "notes.txt", "setlist.txt"})
    EXPECT_EQ(s.read("dest/" + e2e::upper(name)), s.read(std::string("dir/") + name)) << name;
}

TEST_F(HostPaths, TuneconvSongByHostPath) {
  fs::copy_file(e2e::source("samples/tuneconv/fantasia.bgm"), s.path("song.bgm"));
  e2e::Result r = run("tuneconv", {at("song.bgm")});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, z(s.path("song.bgm")) + ":\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "Converted  " + z(s.path("song01.mmd")))) << r.out;
  EXPECT_TRUE(fs::exists(s.path("song01.mmd")));
  EXPECT_FALSE(fs::exists(s.path("elsewhere/song01.mmd")));
}

}  // namespace
