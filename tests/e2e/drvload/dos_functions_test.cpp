// A driver's init running a table of DOS calls (tests/fixtures/drivers/
// dosfuncs.asm) and printing the registers and memory each leaves: every
// value is the one DOS 5 documents for that call on this machine.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace {

// 2003-04-05 06:07:08 UTC, the stamp of TWELVE.DAT.
constexpr time_t kStamp = 1049522828;
// What 5701h sets: 1999-12-31 23:59:58 in local time (UTC here).
constexpr time_t kSetStamp = 946684798;

// The rows the driver prints, in its order; {psp} stands for the current PSP.
const std::vector<std::string> kRows = {
    // A key is waiting, is read without echo, and at the end of the input none is.
    "0Bh AX=0BFF",
    "08h AX=086B",
    "0Bh at end AX=0B00",
    // Names into control blocks: AL the result, SI past what was taken (the texts start at 0135h),
    // the drive, name and extension.
    "29h c:foo.txt AX=2900 SI=0140 [03 46 4F 4F 20 20 20 20 20 54 58 54]",
    "29h *.d?t AX=2901 SI=0146 [00 3F 3F 3F 3F 3F 3F 3F 3F 44 3F 54]",
    "29h ;x.y skip AX=2900 SI=014B [00 58 20 20 20 20 20 20 20 59 20 20]",
    "29h ;x.y AX=2900 SI=0147 [00 20 20 20 20 20 20 20 20 20 20 20]",
    "29h q:x AX=29FF SI=014F [11 58 20 20 20 20 20 20 20 20 20 20]",
    "29h keep AX=2900 SI=0150 [03 4F 4C 44 4E 41 4D 45 20 45 58 54]",
    "29h long AX=2900 SI=0162 [00 56 45 52 59 4C 4F 4E 47 54 45 58]",
    "29h kanji AX=2900 SI=016A [00 83 5C 41 20 20 20 20 20 54 58 54]",
    // Verify, Ctrl-Break, the boot drive and the true version.
    "54h AX=5400",
    "2Eh on",
    "54h on AX=5401",
    "2Eh off",
    "3300h DX=0000",
    "3301h on",
    "3300h on DX=0001",
    "3302h off DX=0001",
    "3305h DX=0003",
    "3306h BX=0005 DX=0000",
    "3307h AX=33FF",
    // InDOS at 0050:0041, the critical error flag before it; both down while x86 code runs.
    "34h BX=0041 ES=0050 [00 00]",
    "3700h AX=3700 DX=002F",
    "3702h AX=3700 DX=00FF",
    "3709h AX=37FF",
    // Japan: year-month-day, "\", "," and ".", "-" and ":", no decimals, 24 hours, the case map at 0050:0050.
    "3800h BX=0051 CF=0 [02 00 5C 00 00 00 00 2C 00 2E 00 2D 00 3A 00 00 00 01 50 00 50 00 2C 00 00 00 00 00 00 00 "
    "00 00 00 00]",
    "case map 81h AX=0081",
    // The United States: month-day-year, "$", two decimals, 12 hours.
    "3801h BX=0001 CF=0 [00 00 24 00 00 00 00 2C 00 2E 00 2D 00 3A 00 00 02 00 50 00 50 00 2C 00 00 00 00 00 00 00 "
    "00 00 00 00]",
    "38FFh 81 BX=0051 CF=0 [02 00 5C 00]",
    "3802h AX=0002 CF=1",
    "38FFh set 81 CF=0",
    "3801h set AX=0002 CF=1",
    // Folders.
    "39h NEWDIR AX=3900 CF=0",
    "39h NEWDIR again AX=0005 CF=1",
    "39h NODIR\\X AX=0003 CF=1",
    "3Ah NODIR AX=0003 CF=1",
    "3Ah TWELVE.DAT AX=0003 CF=1",
    "3Ah WORK AX=0005 CF=1",
    "3Bh NEWDIR CF=0",
    "3Ah ..\\NEWDIR AX=0010 CF=1",
    "59h AX=0010 BX=0303 CX=0200",
    "3Bh .. CF=0",
    "3Ah NEWDIR CF=0",
    "3Ah A:\\ AX=0010 CF=1",  // an empty drive's root is its current folder
    // Device information and what a drive is.
    "3Dh TWELVE.DAT AX=0005 CF=0",
    "4400h DX=0042 CF=0",
    "4401h file AX=0001 CF=1",
    "4401h DH AX=000D CF=1",
    "4401h raw CF=0",
    "4400h raw DX=80F3 CF=0",
    "4401h closed AX=0006 CF=1",
    "4408h current AX=0001 CF=0",
    "4408h A: AX=0000 CF=0",
    "4408h Q: AX=000F CF=1",
    "4409h C: DX=0802 CF=0",
    "4409h Q: AX=000F CF=1",
    "440Eh C: AX=4400 CF=0",
    "440Eh Q: AX=000F CF=1",
    "4402h AX=0001 CF=1",
    // Duplicates share the file's position.
    "45h AX=0006 CF=0",
    "3Fh 6 AX=0004 CF=0 [30 31 32 33]",
    "3Fh 5 AX=0004 CF=0 [34 35 36 37]",
    "46h 5 -> 10 CF=0",
    "3Fh 10 AX=0004 CF=0 [38 39 41 42]",
    "4201h 6 AX=000C DX=0000 CF=0",
    "46h 5 -> 20 AX=0006 CF=1",
    "45h closed AX=0006 CF=1",
    "3Eh 6 CF=0",
    "3Eh 10 CF=0",
    // The file's date and time, read and set.
    "5700h CX=30E4 DX=2E85 CF=0",
    "5701h CF=0",
    "5700h set CX=BF7D DX=279F CF=0",
    "5702h AX=0001 CF=1",
    "3Eh CF=0",
    "5700h closed AX=0006 CF=1",
    // New files: 5Bh refuses a name that is there; 5Ah appends the name it made from the clock.
    "5Bh NEW.TXT AX=0005 CF=0",
    "3Eh NEW.TXT CF=0",
    "5Bh NEW.TXT again AX=0050 CF=1",
    "59h exists AX=0050 BX=0C03 CX=0200",
    "5Ah WORK AX=0005 CF=0 [57 4F 52 4B 5C 30 30 32 31 39 43 42 39 00 00 00 00 00]",
    "3Eh unique CF=0",
    "5Ah NODIR AX=0003 CF=1",
    // The process and the list of lists: the first MCB before it, the NUL device at 22h.
    "4Dh AX=0000",
    "51h BX={psp}",
    "62h BX={psp}",
    "52h BX=0070 ES=0050 [80 00]",
    "52h NUL [B8 00 50 00 04 80 55 00 55 00 4E 55 4C 20 20 20 20 20]",
    // Code pages and the lead-byte table.
    "6300h AX=6300 SI=0048 DS=0050 CF=0 [81 9F E0 FC 00 00]",
    "6601h BX=03A4 DX=03A4 CF=0",
    "6602h 437 CF=0",
    "6601h 437 BX=01B5 DX=03A4 CF=0",
    "6300h 437 SI=004E CF=0 [00 00]",
    "3800h 437 BX=0001 CF=0 [00 00 24 00]",
    "case map 84h AX=008E",
    "6602h 850 AX=0002 CF=1",
    "6602h 932 CF=0",
    // Refused as DOS refuses what it does not have.
    "4Bh AX=0001 CF=1",
    "01h AX=0100 CF=1",
};

class DosFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"dosfuncs", "doskeep", "probe"})
      s.write(std::string(name) + ".qdr", e2e::read_file(e2e::fixture(std::string(name) + ".qdr")));
    s.write("TWELVE.DAT", "0123456789ABCDEF");
    s.write("WORK/ALPHA.TXT", "alpha");
    std::filesystem::create_directory(s.path("A"));  // empty
    const utimbuf times{kStamp, kStamp};
    ::utime(s.path("TWELVE.DAT").c_str(), &times);
    options.env = {{"DOSRT_DRIVE_C", s.dir().string()},
                   {"DOSRT_DRIVE_A", s.path("A").string()},
                   {"TZ", "UTC"},
                   {"DOSRT_CLOCK", "2003-04-05 06:07:08.09"}};
    options.input = "k";
    ASSERT_EQ(s.run("dosrt", {"kernel"}).status, 0);
  }

  static std::string expected(const std::string& psp) {
    std::string all = "loading...\rdos functions\n";
    for (std::string row : kRows) {
      if (size_t at = row.find("{psp}"); at != std::string::npos) row.replace(at, 5, psp);
      all += row + "\n";
    }
    return all + "done\n";
  }

  e2e::Scratch s;
  e2e::Options options;
};

TEST_F(DosFunctions, EachCallGivesWhatDosDocuments) {
  const e2e::Result r = s.run("drvload", {"dosfuncs.qdr"}, options);
  const size_t psp_at = r.out.find("62h BX=");
  ASSERT_NE(psp_at, std::string::npos) << r.out;
  const std::string psp = r.out.substr(psp_at + 7, 4);
  EXPECT_NE(psp, "0000");
  const std::string printed = r.out.substr(0, r.out.find("done\n") + 5);
  EXPECT_EQ(printed, expected(psp));
  EXPECT_NE(r.out.find("Enabled : [DOSFUNCS]"), std::string::npos) << r.out;
  EXPECT_EQ(r.status, 0);

  EXPECT_FALSE(s.exists("NEWDIR"));
  EXPECT_TRUE(s.exists("A")) << "the folder of drive A: is its root";
  EXPECT_TRUE(s.exists("NEW.TXT"));
  EXPECT_TRUE(s.exists("WORK/00219CB9"));
  struct stat st {};
  ASSERT_EQ(::stat(s.path("TWELVE.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, kSetStamp);
  EXPECT_EQ(s.read("TWELVE.DAT"), "0123456789ABCDEF");
}

TEST_F(DosFunctions, RefusedFunctionsAreTraced) {
  options.env["DOSRT_TRACE"] = "1";
  const e2e::Result r = s.run("drvload", {"dosfuncs.qdr"}, options);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("dosrt: trace: int 21h AH=4Bh (not supported: carry set, AX=1)\n"), std::string::npos);
  EXPECT_NE(r.err.find("dosrt: trace: int 21h AH=01h (not supported: AL=0)\n"), std::string::npos);
  EXPECT_NE(r.err.find("dosrt: trace: int 21h AH=52h list of lists\n"), std::string::npos);
}

// Keeping resident from init code would keep the loader: the init call
// ends there instead, with result 0 (a refused driver: status 1), and the
// loader goes on.
TEST_F(DosFunctions, KeepResidentEndsTheInitCallWithResultZero) {
  const e2e::Result r = s.run("drvload", {"doskeep.qdr", ",", "probe.qdr"}, options);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("done\n" + e2e::sj("組み込めません。\n") + "\nloading...\rprobe driver\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Enabled : [PROBE]"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("int 21h AH=31h (keep resident)"), std::string::npos) << r.err;
  const std::string listing = s.run("drvstat", {}).out;
  EXPECT_NE(listing.find("PROBE"), std::string::npos);
  EXPECT_EQ(listing.find("DOSKEEP"), std::string::npos);
}

}  // namespace
