// The command line, the file names, and where the configuration is found.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/tuneconv/tuneconv_fixture.h"

namespace tuneconv_e2e {
namespace {

const std::string kEmptySong = dos_text(header(true) + "}\n\n");

TEST(TuneconvCommandLine, NoArgumentPrintsTheUsageAndLooksForNothing) {
  Tuneconv t;
  e2e::Result r = t.convert({});
  EXPECT_EQ(r.out, kBanner + "usage ; tuneconv [filename].bgm\n");
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err, "");
}

TEST(TuneconvCommandLine, InputAndOutputNames) {
  // Host folders are often deeper than a DOS directory holds.
  const std::string deep = "deep/" + std::string(70, 'x') + "/";
  const std::string deep_song = deep + "song", deep_input = deep + "song.bgm", deep_output = deep + "song01.mmd";
  struct Case {
    const char* argument;
    const char* input_file;   // host file written as the input
    const char* input_path;   // as the console names it
    const char* output_file;  // host file expected
    const char* output_path;
  };
  const Case cases[] = {
      {"song", "song.bgm", "song.bgm", "song01.mmd", "song01.mmd"},
      {"song.txt", "song.bgm", "song.bgm", "song01.mmd", "song01.mmd"},
      {"fantasia", "fantasia.bgm", "fantasia.bgm", "fantas01.mmd", "fantas01.mmd"},
      {"abcdef", "abcdef.bgm", "abcdef.bgm", "abcdef01.mmd", "abcdef01.mmd"},
      {"tune", "tune.bgm", "tune.bgm", "tune01.mmd", "tune01.mmd"},
      {"music\\fantasia", "music/fantasia.bgm", "music\\fantasia.bgm", "music/fantas01.mmd", "music\\fantas01.mmd"},
      {"d:\\music\\tune.x", "ddrive/music/tune.bgm", "d:\\music\\tune.bgm", "ddrive/music/tune01.mmd",
       "d:\\music\\tune01.mmd"},
      {deep_song.c_str(), deep_input.c_str(), deep_input.c_str(), deep_output.c_str(), deep_output.c_str()},
  };
  for (const Case& c : cases) {
    Tuneconv t;
    t.write(c.input_file, "");
    e2e::Options options;
    options.env["DOSRT_DRIVE_D"] = t.path("ddrive").string();
    e2e::Result r = t.convert({c.argument, "ignored"}, options);
    EXPECT_EQ(r.status, 0) << c.argument;
    EXPECT_EQ(r.out, t.banner_without_config() + progress(c.input_path, {c.output_path})) << c.argument;
    EXPECT_EQ(t.read(c.output_file), kEmptySong) << c.argument;
  }
}

TEST(TuneconvCommandLine, ExistingOutputIsReplaced) {
  Tuneconv t;
  t.write("song.bgm", "");
  t.write("song01.mmd", std::string(5000, 'x'));
  EXPECT_EQ(t.convert({"song"}).status, 0);
  EXPECT_EQ(t.read("song01.mmd"), kEmptySong);
}

TEST(TuneconvCommandLine, MissingInputCreatesNothing) {
  Tuneconv t;
  e2e::Result r = t.convert({"absent.txt"});
  EXPECT_EQ(r.out, t.banner_without_config() + "Can't open file 'absent.bgm'\n");
  EXPECT_EQ(r.status, 255);
  EXPECT_FALSE(t.exists("absent01.mmd"));
}

// A copy of the program in a folder of its own, started from elsewhere, reads
// the configuration beside itself and not the one of the current folder.
TEST(TuneconvCommandLine, ConfigurationBesideTheProgramStartedFromElsewhere) {
  Tuneconv t;
  t.config("1:FM(0)\n");
  t.write("work/tuneconv.cfg", "1:WRONG(0)\n");
  t.write("work/song.bgm", "");
  e2e::Result r = e2e::run_in(t.path("work"), "../prog/tuneconv", {"song"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + progress("song.bgm", {"song01.mmd"}));
  EXPECT_EQ(t.read("work/song01.mmd"), dos_text(header(true, "FM(0)") + "}\n\n"));
}

TEST(TuneconvCommandLine, ConfigurationBesideTheProgramFoundOnPath) {
  Tuneconv t;
  t.config("2:FM(1)\n");
  t.write("work/tuneconv.cfg", "2:WRONG(0)\n");
  t.write("work/song.bgm", "");
  e2e::Options options;
  options.env["PATH"] = t.path("prog").string() + ":/usr/bin:/bin";
  e2e::Result r = e2e::run_in(t.path("work"), "/bin/sh", {"-c", "exec tuneconv song"}, options);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kBanner + progress("song.bgm", {"song01.mmd"}));
  EXPECT_EQ(t.read("work/song01.mmd"), dos_text(header(true, "SSG(0)", "FM(1)") + "}\n\n"));
}

// Host folders are often deeper than the 65 characters of a DOS directory.
TEST(TuneconvCommandLine, ConfigurationBesideAProgramInADeepFolder) {
  Tuneconv t;
  std::string deep = "prog/" + std::string(40, 'a') + "/" + std::string(40, 'b');
  std::filesystem::create_directories(t.path(deep));
  std::filesystem::copy_file(e2e::program("tuneconv"), t.path(deep + "/tuneconv"));
  t.write(deep + "/tuneconv.cfg", "1:DEEP(0)\n");
  t.write("song.bgm", "");
  e2e::Result r = e2e::run_in(t.dir(), deep + "/tuneconv", {"song"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + progress("song.bgm", {"song01.mmd"}));
  EXPECT_EQ(t.read("song01.mmd"), dos_text(header(true, "DEEP(0)") + "}\n\n"));
}

TEST(TuneconvCommandLine, BareProgramNameReadsTheConfigurationOfTheCurrentFolder) {
  Tuneconv t;
  t.write("prog/song.bgm", "");
  t.config("3:PCM(0)\n");
  e2e::Result r = e2e::run_in(t.path("prog"), "tuneconv", {"song"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(t.read("prog/song01.mmd"), dos_text(header(true, "SSG(0)", "SSG(1)", "PCM(0)") + "}\n\n"));
}

}  // namespace
}  // namespace tuneconv_e2e
