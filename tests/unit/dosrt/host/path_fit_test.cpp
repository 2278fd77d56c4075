// Paths made to fit DOS's limits: which ones pass whole, and how one below a
// deep folder gets a drive of its own that every DOS path service maps back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dosrt/host/boundary.h"
#include "dosrt/host/path_fit.h"
#include "dosrt/host/paths.h"
#include "tests/unit/dosrt/host_fixture.h"

namespace {

using namespace dosrt;
using host_test::HostTest;

const std::string k62(62, 'a'), k63(63, 'a'), k64(64, 'a');

TEST(FitsDosLimits, FolderOf65AndPathOf80) {
  struct Case {
    std::string dos;
    bool names_folder;
    bool fits;
  };
  const std::vector<Case> cases = {
      {"Z:\\" + k62 + "\\name.ext", false, true},       // a folder of 64
      {"Z:\\" + k63 + "\\x", false, true},              // 65
      {"Z:\\" + k64 + "\\x", false, false},             // 66
      {k64 + "\\x", false, true},                       // no drive: 65
      {"Z:\\" + std::string(77, 'n'), false, true},     // 80 in all
      {"Z:\\" + std::string(78, 'n'), false, false},    // 81
      {"Z:\\" + k63, true, true},                       // with a separator added: 65
      {"Z:\\" + k64, true, false},                      // 66
      {"Z:\\" + k63 + "\\", true, true},                // ends in one already
      {"Z:\\" + k62 + "\\\x95\x5cx", false, true},      // 5Ch as a second byte is no separator
  };
  for (const Case& c : cases) EXPECT_EQ(host::fits_dos_limits(c.dos, c.names_folder), c.fits) << c.dos;
}

class PathFitTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    for (char letter = 'A'; letter <= 'Z'; ++letter) env_.unset(std::string("DOSRT_DRIVE_") + letter);
    env_.set("DOSRT_DRIVE_C", dir_.string());  // the scratch folder's depth does not matter
  }
  // dos made to fit: the form, and the drive given ('-' when none).
  std::pair<std::string, char> fit(const std::string& dos) {
    std::string fitted;
    char letter = '?';
    const std::string why = host::fit_dos_limits(dos, &fitted, &letter);
    EXPECT_EQ(why, "") << dos;
    return {fitted, letter ? letter : '-'};
  }
  std::string refusal(const std::string& dos) {
    std::string fitted;
    char letter;
    return host::fit_dos_limits(dos, &fitted, &letter);
  }
  const std::string deep_ = std::string(40, 'd') + "/" + std::string(30, 'e');  // 71 bytes
  const std::string dos_deep_ = "C:\\" + std::string(40, 'd') + "\\" + std::string(30, 'e');
};

TEST_F(PathFitTest, APathBelowADeepFolderGetsADriveForThatFolder) {
  write(deep_ + "/music.lis", "lib");
  write(deep_ + "/dest/x", "");
  using Fit = std::pair<std::string, char>;
  EXPECT_EQ(fit("C:\\short\\music"), Fit("C:\\short\\music", '-'));
  EXPECT_EQ(fit(dos_deep_ + "\\music"), Fit("Y:\\music", 'Y'));
  EXPECT_EQ(fit(dos_deep_ + "\\*.txt"), Fit("Y:\\*.txt", 'Y')) << "one folder, one drive";
  EXPECT_EQ(fit(dos_deep_ + "\\dest"), Fit("Y:\\dest", 'Y')) << "a folder keeps its name below the drive";
  EXPECT_EQ(fit(dos_deep_ + "\\dest\\"), Fit("X:\\", 'X'));
  EXPECT_EQ(fit(std::string(40, 'd') + "/" + std::string(30, 'e') + "/song"), Fit("Y:\\song", 'Y'))
      << "a relative path reaches the same folder";
  std::string host;
  ASSERT_EQ(host::map_existing("Y:\\MUSIC.LIS", &host), 0);
  EXPECT_EQ(read(host), "lib");
  EXPECT_EQ(host::map_existing("Y:\\..\\x", &host), ENOTDIR) << "the drive's root is the folder's";
}

// A folder that fits as a file name may still be too long for the names a
// program puts into it.
TEST_F(PathFitTest, AnExistingFolderLeavesRoomForANameInIt) {
  const std::string parent(40, 'p'), folder(23, 'f');
  write(parent + "/" + folder + "/x", "");
  const std::string dos = "C:\\" + parent + "\\" + folder;
  ASSERT_TRUE(host::fits_dos_limits(dos, false));
  EXPECT_EQ(fit(dos), std::make_pair("Y:\\" + folder, 'Y'));
}

TEST_F(PathFitTest, WhereNoFormFitsTheReasonIsGiven) {
  write(deep_ + "/x", "");
  EXPECT_NE(refusal(dos_deep_ + "\\" + std::string(80, 'n')).find("too long for DOS even at the root"),
            std::string::npos);
  EXPECT_NE(refusal(dos_deep_ + "x\\lib").find("its folder is not there"), std::string::npos);
  for (char letter = 'A'; letter <= 'Y'; ++letter) env_.set(std::string("DOSRT_DRIVE_") + letter, "/tmp");
  env_.set("DOSRT_DRIVE_C", dir_.string());
  EXPECT_NE(refusal(dos_deep_ + "\\lib").find("no drive letter is free"), std::string::npos);
}

// DOS counts a folder's length in CP932 bytes: a name of 25 kanji is 75
// bytes of UTF-8 on the host but 50 for DOS, and fits.
TEST_F(PathFitTest, LengthsAreCountedAsDosCountsThem) {
  use_codepage("utf-8");
  std::string fits, too_long, dos_fits;
  for (int i = 0; i < 25; ++i) fits += "曲", dos_fits += "\x8b\xc8";
  for (int i = 0; i < 33; ++i) too_long += "曲";
  write(fits + "/x", "");
  write(too_long + "/x", "");
  std::vector<std::string> args = {"prog", dir_.string() + "/" + fits + "/x", std::string("+")};
  args[2].append(dir_.string()).append("/").append(too_long).append("/x");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  const std::vector<std::string> got = host::dos_arguments(int(argv.size()), argv.data(), {.kept = true});
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1], "C:\\" + dos_fits + "\\x");
  EXPECT_EQ(got[2], "+Y:\\x") << "66 bytes of folder name do not fit";
}

}  // namespace
