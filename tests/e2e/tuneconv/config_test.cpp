// The configuration file: channel assignments, comments, malformed lines.
#include <gtest/gtest.h>

#include "tests/e2e/tuneconv/tuneconv_fixture.h"

namespace tuneconv_e2e {
namespace {

const std::string kFormatMessage = e2e::sj(
    "tuneconv.cfg の書式が違います。\n"
    "1～3:DRVID1(チャンネル), ... ,DRVID4(チャンネル)\n"
    "です。\n");

struct ConfigCase {
  const char* name;
  std::string config;
  std::string ch1, ch2, ch3;
  int format_messages;
};

TEST(TuneconvConfig, Settings) {
  const ConfigCase cases[] = {
      {"blanks and comment", "2 : SSG(0) ; melody\n", "SSG(0)", "SSG(0)", "SSG(2)", 0},
      {"empty value", "2:\n", "SSG(0)", "", "SSG(2)", 0},
      {"ignored lines", "4:SSG(0)\n0:SSG(0)\n\n; only a comment\n   \n", "SSG(0)", "SSG(1)", "SSG(2)", 0},
      {"malformed lines", "1:FM(0)\n1=SSG(0)\n12:SSG(0)\n1\n", "FM(0)", "SSG(1)", "SSG(2)", 3},
      {"quoted blank", "3:\"OPN(0), OPN(1)\"\n", "SSG(0)", "SSG(1)", "OPN(0), OPN(1)", 0},
      {"later setting holds", "3:A(0)\n3:B(1)\n", "SSG(0)", "SSG(1)", "B(1)", 0},
      {"four drivers, DOS line ends", "1:OPN(0),OPN(1),SSG(0),PCM(0)\r\n2:X(1)\r\n",
       "OPN(0),OPN(1),SSG(0),PCM(0)", "X(1)", "SSG(2)", 0},
      {"double-byte value", e2e::sj("1:\"音源 表\"\n"), e2e::sj("音源 表"), "SSG(1)", "SSG(2)", 0},
      {"Ctrl-Z ends the text", "1:X(0)\n\x1a" "2:Y(0)\n", "X(0)", "SSG(1)", "SSG(2)", 0},
      {"no final line feed", "1:A(0)\n3:C(2)", "A(0)", "SSG(1)", "C(2)", 0},
      // A line is read 254 characters at a time; the rest is a line of its own.
      {"over-long line", "1:" + std::string(300, 'a') + "\n2:" + std::string(252, 'b') + "12:x\n",
       std::string(252, 'a'), std::string(252, 'b'), "SSG(2)", 1},
  };
  for (const ConfigCase& c : cases) {
    Tuneconv t;
    t.config(c.config);
    t.write("song.bgm", "");
    e2e::Result r = t.convert({"song"});
    std::string messages;
    for (int i = 0; i < c.format_messages; ++i) messages += kFormatMessage;
    EXPECT_EQ(r.out, kBanner + messages + progress("song.bgm", {"song01.mmd"})) << c.name;
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(t.read("song01.mmd"), dos_text(header(true, c.ch1, c.ch2, c.ch3) + "}\n\n")) << c.name;
  }
}

TEST(TuneconvConfig, MessagesComeBeforeAnyAboutTheInput) {
  Tuneconv t;
  t.config("1-bad\n");
  e2e::Result r = t.convert({"song"});
  EXPECT_EQ(r.out, kBanner + kFormatMessage + "Can't open file 'song.bgm'\n");
  EXPECT_EQ(r.status, 255);
}

// Settings that find no DOS memory for their text keep the channel's earlier
// value, and standard error says so.
TEST(TuneconvConfig, NoStorageKeepsThePreviousAssignment) {
  Tuneconv t;
  std::string config = "1:EARLY(0)\n";
  for (int i = 0; i < 6000; ++i) config += "2:FILLER(1)\n";
  config += "1:LATE(0)\n";
  t.config(config);
  t.write("song.bgm", "");
  e2e::Options options;
  options.env["DOSRT_MEMORY"] = "64";
  e2e::Result r = t.convert({"song"}, options);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kBanner + progress("song.bgm", {"song01.mmd"}));
  EXPECT_NE(r.err.find("no memory for the assignment of channel 1"), std::string::npos) << r.err;
  EXPECT_EQ(t.read("song01.mmd"), dos_text(header(true, "EARLY(0)", "FILLER(1)") + "}\n\n"));
}

}  // namespace
}  // namespace tuneconv_e2e

namespace tuneconv_e2e {
namespace {

// An installed converter: usr/bin/tuneconv, with the sample mapping where a
// package puts the samples (usr/share/dosrt/), started from work/ through
// PATH as a user starts it.
class InstalledTuneconv : public e2e::Scratch {
 public:
  InstalledTuneconv() {
    std::filesystem::create_directories(path("usr/bin"));
    std::filesystem::create_directories(path("work"));
    std::filesystem::copy_file(e2e::program("tuneconv"), path("usr/bin/tuneconv"));
    write("usr/share/dosrt/tuneconv.cfg", "1:INSTALLED(0)\n");
    write("usr/share/dosrt/samples/tuneconv/tuneconv.cfg", "1:INSTALLED(0)\n");
    write("work/song.bgm", "");
  }
  e2e::Result convert(e2e::Options options) const {
    options.env["PATH"] = path("usr/bin").string() + ":/usr/bin:/bin";
    return e2e::run_in(path("work"), "/bin/sh", {"-c", "exec tuneconv song"}, options);
  }
};

TEST(TuneconvConfig, BesideTheProgramThenTheUsersThenTheSites) {
  struct Case {
    const char* name;
    bool beside, xdg, home, site_a, site_b;
    const char* xdg_config_home;  // null: unset; "config" is relative and so passed over
    const char* xdg_config_dirs;  // "a" and "b" are the two site folders
    const char* expected;         // channel 1
  } cases[] = {
      {"beside wins", true, true, true, true, true, "xdg", "a:b", "BESIDE(0)"},
      {"the user's folder", false, true, true, true, true, "xdg", "a:b", "XDG(0)"},
      {"~/.config without XDG_CONFIG_HOME", false, true, true, true, true, nullptr, "a:b", "HOME(0)"},
      {"a relative XDG_CONFIG_HOME is passed over", false, false, true, true, true, "config", "a:b", "HOME(0)"},
      {"the first site folder", false, false, false, true, true, "xdg", "a:b", "SITE_A(0)"},
      {"the site folders in order", false, false, false, true, true, "xdg", "b:a", "SITE_B(0)"},
      {"a missing site folder is passed over", false, false, false, false, true, "xdg", "a:b", "SITE_B(0)"},
      {"a relative site folder is passed over", false, false, false, true, true, "xdg", "site/a::b", "SITE_B(0)"},
      {"nothing installed acts as one", false, false, false, false, false, "xdg", "a:b", "SSG(0)"},
  };
  for (const Case& c : cases) {
    InstalledTuneconv t;
    if (c.beside) t.write("usr/bin/tuneconv.cfg", "1:BESIDE(0)\n");
    if (c.xdg) t.write("xdg/dosrt/tuneconv.cfg", "1:XDG(0)\n");
    if (c.home) t.write("home/.config/dosrt/tuneconv.cfg", "1:HOME(0)\n");
    if (c.site_a) t.write("site/a/dosrt/tuneconv.cfg", "1:SITE_A(0)\n");
    if (c.site_b) t.write("site/b/dosrt/tuneconv.cfg", "1:SITE_B(0)\n");
    e2e::Options options;
    options.env["HOME"] = t.path("home").string();
    if (c.xdg_config_home)
      options.env["XDG_CONFIG_HOME"] = std::string(c.xdg_config_home) == "xdg" ? t.path("xdg").string() : c.xdg_config_home;
    std::string dirs;
    for (const char* p = c.xdg_config_dirs; *p; ++p)
      dirs += *p == 'a' || *p == 'b' ? t.path(std::string("site/") + *p).string() : std::string(1, *p);
    options.env["XDG_CONFIG_DIRS"] = dirs;
    e2e::Result r = t.convert(options);
    const bool none = std::string(c.expected) == "SSG(0)";
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.out, kBanner + (none ? no_config(t.path("usr/bin/tuneconv.cfg").string()) : "") +
                         progress("song.bgm", {"song01.mmd"}))
        << c.name;
    EXPECT_EQ(r.err.empty(), !none) << c.name << ": " << r.err;
    EXPECT_EQ(t.read("work/song01.mmd"), dos_text(header(true, c.expected) + "}\n\n")) << c.name;
  }
}

// With none of them the message names the path beside the program, and
// standard error lists every place looked in; without XDG_CONFIG_DIRS the
// site's folder is /etc/xdg/dosrt.
TEST(TuneconvConfig, NoneFoundNamesThePlaceBesideAndNotesTheOthers) {
  InstalledTuneconv t;
  e2e::Options options;
  options.env["HOME"] = t.path("home").string();
  options.unset.push_back("XDG_CONFIG_DIRS");
  e2e::Result r = t.convert(options);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + no_config(t.path("usr/bin/tuneconv.cfg").string()) + progress("song.bgm", {"song01.mmd"}));
  EXPECT_EQ(r.err, "tuneconv: no configuration; looked for " + t.path("usr/bin/tuneconv.cfg").string() + ", " +
                       t.path("home/.config/dosrt/tuneconv.cfg").string() + ", /etc/xdg/dosrt/tuneconv.cfg\n");
  EXPECT_EQ(t.read("work/song01.mmd"), dos_text(header(true) + "}\n\n"));
}

// The program's own place is the running binary, not the first PATH match of
// its name: a copy started by its path reads the configuration beside it
// while another tuneconv comes first on PATH.
TEST(TuneconvConfig, BesideTheRunningBinaryNotThePathMatch) {
  InstalledTuneconv t;
  t.write("usr/bin/tuneconv.cfg", "1:INSTALLED(0)\n");
  std::filesystem::create_directories(t.path("build"));
  std::filesystem::copy_file(e2e::program("tuneconv"), t.path("build/tuneconv"));
  t.write("build/tuneconv.cfg", "1:BUILD(0)\n");
  e2e::Options options;
  options.env["PATH"] = t.path("usr/bin").string() + ":/usr/bin:/bin";
  e2e::Result r = e2e::run_in(t.path("work"), "/bin/bash", {"-c", "exec -a tuneconv ../build/tuneconv song"}, options);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(t.read("work/song01.mmd"), dos_text(header(true, "BUILD(0)") + "}\n\n"));
}

}  // namespace
}  // namespace tuneconv_e2e
