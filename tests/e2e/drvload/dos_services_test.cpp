// A driver's init calling DOS through a hook of its own on interrupt 21h, run
// by the loader: the flags the caller gets back, the current folder, the
// search into the disk transfer area, attributes, renames and a file pointer
// moved before the start, each as DOS documents it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <string>

#include "tests/support/e2e.h"

namespace {

// 2003-04-05 06:07:08 UTC, packed as DOS packs it (seconds in two-second steps).
constexpr time_t kStamp = 1049522828;
const std::string kTime = "30E4", kDate = "2E85";

class DosServices : public ::testing::Test {
 protected:
  void SetUp() override {
    s.write("dosprobe.qdr", e2e::read_file(e2e::fixture("dosprobe.qdr")));
    s.write("WORK/ALPHA.TXT", "alpha");
    s.write("WORK/RO.TXT", "ro");
    s.write("WORK/TWELVE.DAT", "0123456789ABCDEF");
    s.write("WORK/beta.txt", "b");
    for (const char* name : {"ALPHA.TXT", "RO.TXT", "TWELVE.DAT", "beta.txt"}) {
      const utimbuf times{kStamp, kStamp};
      ::utime(s.path(std::string("WORK/") + name).c_str(), &times);
    }
    ::chmod(s.path("WORK/RO.TXT").c_str(), 0444);
    ASSERT_EQ(s.run("dosrt", {"kernel"}).status, 0);
  }

  // The probe's lines, up to the loader's report.
  e2e::Result probe(const e2e::Options& options) {
    e2e::Result r = s.run("drvload", {"dosprobe.qdr"}, options);
    const std::string end = "hook removed\n";
    report = r.out.substr(r.out.find(end) + end.size());
    r.out.resize(r.out.find(end) + end.size());
    return r;
  }

  e2e::Scratch s;
  std::string report;
};

TEST_F(DosServices, ADriverSeesWhatDosDocuments) {
  e2e::Options options;
  options.env = {{"DOSRT_DRIVE_C", s.dir().string()}, {"TZ", "UTC"}};
  const e2e::Result r = probe(options);
  const std::string stamp = " " + kTime + " " + kDate + "\n";
  EXPECT_EQ(r.out,
            "loading...\rdos probe\n"
            "30h after STC: CF=1\n"
            "02h after a clear ZF: . ZF=0\n"
            "47h AX=0100 []\n"
            "3Bh WORK ok\n"
            "47h AX=0100 [WORK]\n"
            "4Eh *.* ALPHA.TXT 20 00000005" + stamp +
            "4Fh BETA.TXT 20 00000001" + stamp +
            "4Fh RO.TXT 21 00000002" + stamp +
            "4Fh TWELVE.DAT 20 00000010" + stamp +
            "4Fh error 0012\n"
            "43h RO.TXT CX=0021\n"
            "43h ALPHA.TXT CX=0020\n"
            "43h NONE.TXT error 0002\n"
            "43h ..\\NODIR\\X error 0003\n"
            "56h ALPHA.TXT -> OMEGA.TXT ok\n"
            "56h beta.txt -> RO.TXT error 0005\n"
            "56h NONE.TXT -> X.TXT error 0002\n"
            "56h OMEGA.TXT -> NODIR\\X.TXT error 0003\n"
            "42h -100 DX:AX=FFFF:FFA8\n"
            "3Fh error 0005\n"
            "40h error 0005\n"
            "42h +100 DX:AX=0000:000C\n"
            "3Fh byte C\n"
            "3Bh .. ok\n"
            "47h AX=0100 []\n"
            "3Bh .. error 0003\n"
            "hook removed\n");
  EXPECT_NE(report.find("Enabled : [DOSPROBE]"), std::string::npos) << report;
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(s.exists("WORK/ALPHA.TXT"));
  EXPECT_EQ(s.read("WORK/OMEGA.TXT"), "alpha");
  EXPECT_EQ(s.read("WORK/beta.txt"), "b");
  EXPECT_EQ(s.read("WORK/RO.TXT"), "ro");
  EXPECT_EQ(s.read("WORK/TWELVE.DAT"), "0123456789ABCDEF") << "nothing written before the start";
}

// The probe ends one folder above the one it started in; the loader's own
// host paths stay where they were.
TEST_F(DosServices, WithoutADriveForItTheCurrentFolderIsOnZ) {
  std::string expected;
  for (char c : s.dir().string().substr(1)) expected.push_back(c == '/' ? '\\' : c);
  if (expected.size() + 5 > 63) GTEST_SKIP() << "the scratch folder's name is too long for DOS";
  e2e::Options relative_image;
  relative_image.env = {{"DOSRT_MACHINE", "machine"}};
  const e2e::Result r = probe(relative_image);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(s.run("drvstat", {}).out.find("DOSPROBE"), std::string::npos) << "the image beside the loader holds it";
  EXPECT_NE(r.out.find("47h AX=0100 [" + expected + "]\n3Bh WORK ok\n47h AX=0100 [" + expected + "\\WORK]\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("3Bh .. ok\n47h AX=0100 [" + expected + "]\n"), std::string::npos) << r.out;
}

}  // namespace
