// Interrupt 21h's directory, attribute and drive services as x86 code sees
// them: the search into the disk transfer area, attributes, renames and
// deletes, drives and current folders, device information and free space.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dosrt/base/memory.h"
#include "dosrt/host/drives.h"
#include "dosrt/machine/interrupts.h"
#include "tests/support/e2e.h"
#include "tests/support/test_folder.h"
#include "tests/unit/dosrt/guest_machine.h"

namespace cpu_test {
namespace {

namespace fs = std::filesystem;

// Where the tests put their texts and the disk transfer area.
constexpr uint16_t kData = 0x0000, kDta = 0x0200, kOther = 0x0300, kNames = 0x0400;

// A scratch folder as the current folder and as drive C:, D: a second drive.
class Folders : public GuestMachine {
 protected:
  void SetUp() override {
    GuestMachine::SetUp();
    folder_ = fs::canonical(test_support::test_folder("cpu-folders"));
    old_cwd_ = fs::current_path();
    fs::create_directories(folder_ / "c" / "SUB" / "DEEP");
    fs::create_directories(folder_ / "d");
    fs::current_path(folder_ / "c");
    setenv("DOSRT_DRIVE_C", (folder_ / "c").c_str(), 1);
    setenv("DOSRT_DRIVE_D", (folder_ / "d").c_str(), 1);
    dosrt::host::reset_drives();
    data_ = load_code(std::vector<uint8_t>(0x800, 0));
  }
  void TearDown() override {
    GuestMachine::TearDown();
    fs::current_path(old_cwd_);
    dosrt::host::reset_drives();
    unsetenv("DOSRT_DRIVE_C");
    unsetenv("DOSRT_DRIVE_D");
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  void file(const std::string& relative, const std::string& bytes) const {
    std::ofstream(folder_ / relative, std::ios::binary) << bytes;
  }
  // Calls interrupt 21h with AX; DS:DX at the text (written at kData), ES:DI at a second one.
  dosrt::base::Regs call21(uint16_t ax, const std::string& text = "", uint16_t cx = 0, const std::string& second = "") {
    dosrt::base::memory().write_string({kData, data_}, text);
    dosrt::base::memory().write_string({kNames, data_}, second);
    dosrt::base::Regs r;
    r.ax = ax;
    r.cx = cx;
    r.ds = r.es = data_;
    r.dx = kData;
    r.di = kNames;
    dosrt::machine::interrupt(0x21, r);
    return r;
  }
  std::string current_folder(uint8_t drive, dosrt::base::Regs* out = nullptr) {
    dosrt::base::Regs r;
    r.ax = 0x4700;
    r.dx = drive;
    r.ds = data_;
    r.si = kOther;
    dosrt::base::memory().fill({kOther, data_}, 0xEE, 64);
    dosrt::machine::interrupt(0x21, r);
    if (out) *out = r;
    return dosrt::base::memory().read_string({kOther, data_}, 64);
  }
  void use_dta(uint16_t off) {
    dosrt::base::Regs r;
    r.ax = 0x1A00;
    r.ds = data_;
    r.dx = off;
    dosrt::machine::interrupt(0x21, r);
  }
  std::string found_name(uint16_t dta) const {
    return dosrt::base::memory().read_string({uint16_t(dta + 0x1E), data_}, 13);
  }

  fs::path folder_, old_cwd_;
  uint16_t data_ = 0;
};

TEST_F(Folders, TheDiskTransferAreaStartsInThePspAndMoves) {
  dosrt::base::Regs r = call21(0x2F00);
  EXPECT_EQ(r.es, psp_);
  EXPECT_EQ(r.bx, 0x80);
  use_dta(kDta);
  r = call21(0x2F00);
  EXPECT_EQ(r.es, data_);
  EXPECT_EQ(r.bx, kDta);
}

TEST_F(Folders, FindFirstAndNextFillTheDosLayout) {
  file("c/beta.txt", "12345");
  file("c/ALPHA.TXT", std::string(70000, 'x'));
  file("c/RO.TXT", "");
  file("c/skip.dat", "");
  ::chmod((folder_ / "c/RO.TXT").c_str(), 0444);
  std::tm when{};
  when.tm_year = 2001 - 1900, when.tm_mon = 2 - 1, when.tm_mday = 3, when.tm_hour = 4, when.tm_min = 5, when.tm_sec = 6;
  when.tm_isdst = -1;
  const utimbuf times{std::mktime(&when), std::mktime(&when)};
  ::utime((folder_ / "c/ALPHA.TXT").c_str(), &times);
  use_dta(kDta);

  dosrt::base::Regs r = call21(0x4E00, "*.TXT", 0x16);
  ASSERT_FALSE(r.carry()) << "error " << r.ax;
  const dosrt::base::Memory& m = dosrt::base::memory();
  EXPECT_EQ(found_name(kDta), "ALPHA.TXT");
  EXPECT_EQ(m.read8(data_, kDta + 0x15), 0x20);
  EXPECT_EQ(m.read16(data_, kDta + 0x16), (4 << 11) | (5 << 5) | 3) << "time";
  EXPECT_EQ(m.read16(data_, kDta + 0x18), ((2001 - 1980) << 9) | (2 << 5) | 3) << "date";
  EXPECT_EQ(m.read16(data_, kDta + 0x1A) | m.read16(data_, kDta + 0x1C) << 16, 70000);
  EXPECT_EQ(m.read8(data_, kDta + 0x00), 3) << "drive C:";
  EXPECT_EQ(m.read8(data_, kDta + 0x0C), 0x16) << "the attributes asked for";

  std::vector<std::string> names{found_name(kDta)};
  std::vector<int> attributes{m.read8(data_, kDta + 0x15)};
  while (!(r = call21(0x4F00)).carry()) {
    names.push_back(found_name(kDta));
    attributes.push_back(m.read8(data_, kDta + 0x15));
  }
  EXPECT_EQ(r.ax, 0x12) << "no more files";
  EXPECT_EQ(names, (std::vector<std::string>{"ALPHA.TXT", "BETA.TXT", "RO.TXT"}));
  EXPECT_EQ(attributes, (std::vector<int>{0x20, 0x20, 0x21}));
  EXPECT_EQ(m.read16(data_, kDta + 0x1A), 0) << "RO.TXT's size, after BETA.TXT's 5";
}

TEST_F(Folders, TwoSearchesGoOnEachFromItsOwnArea) {
  file("c/A1.TXT", "");
  file("c/A2.TXT", "");
  file("c/B1.DAT", "");
  file("c/B2.DAT", "");
  use_dta(kDta);
  ASSERT_FALSE(call21(0x4E00, "*.TXT").carry());
  use_dta(kOther);
  ASSERT_FALSE(call21(0x4E00, "*.DAT").carry());
  use_dta(kDta);
  ASSERT_FALSE(call21(0x4F00).carry());
  use_dta(kOther);
  ASSERT_FALSE(call21(0x4F00).carry());
  EXPECT_EQ(found_name(kDta), "A2.TXT");
  EXPECT_EQ(found_name(kOther), "B2.DAT");
}

TEST_F(Folders, SearchErrors) {
  file("c/ONE.TXT", "");
  struct Case {
    const char* pattern;
    uint16_t attributes, error;
  } cases[] = {
      {"NONE.TXT", 0, 0x02},       // a name without wildcards that is not there
      {"*.XYZ", 0, 0x12},          // wildcards that match nothing
      {"NODIR\\*.*", 0, 0x03},     // a missing folder
      {"ONE.TXT\\*.*", 0, 0x03},   // a file is no folder
      {"*.*", 0x08, 0x12},         // the volume label alone: there is none
      {"Q:*.*", 0, 0x0F},          // a drive without a folder
  };
  use_dta(kDta);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const dosrt::base::Regs r = call21(0x4E00, c.pattern, c.attributes);
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, c.error);
  }
  EXPECT_FALSE(call21(0x4E00, "one.txt", 0x00).carry()) << "names ignore case";
}

TEST_F(Folders, AttributesGetAndSet) {
  file("c/PLAIN.DAT", "");
  file("c/RO.DAT", "");
  ::chmod((folder_ / "c/RO.DAT").c_str(), 0444);
  struct Case {
    const char* path;
    bool carry;
    uint16_t result;  // CX, or AX on failure
  } gets[] = {
      {"PLAIN.DAT", false, 0x20}, {"ro.dat", false, 0x21}, {"SUB", false, 0x10},
      {"NONE.DAT", true, 2},      {"NODIR\\X.DAT", true, 3},
  };
  for (const Case& c : gets) {
    SCOPED_TRACE(c.path);
    const dosrt::base::Regs r = call21(0x4300, c.path);
    EXPECT_EQ(r.carry(), c.carry);
    EXPECT_EQ(c.carry ? r.ax : r.cx, c.result);
  }

  EXPECT_FALSE(call21(0x4301, "PLAIN.DAT", 0x21).carry());
  EXPECT_EQ(fs::status(folder_ / "c/PLAIN.DAT").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read)
      << "every write bit taken away";
  EXPECT_EQ(call21(0x4300, "PLAIN.DAT").cx, 0x21);
  EXPECT_FALSE(call21(0x4301, "RO.DAT", 0x06).carry()) << "hidden and system are accepted";
  EXPECT_TRUE((fs::status(folder_ / "c/RO.DAT").permissions() & fs::perms::owner_write) != fs::perms::none);
  EXPECT_EQ(call21(0x4300, "RO.DAT").cx, 0x06) << "kept as given, archive cleared";

  for (uint16_t refused : {0x08, 0x10}) {
    const dosrt::base::Regs r = call21(0x4301, "RO.DAT", refused);
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.ax, 5);
  }
  const dosrt::base::Regs bad = call21(0x4302, "RO.DAT");
  EXPECT_TRUE(bad.carry());
  EXPECT_EQ(bad.ax, 1);
}

TEST_F(Folders, RenameAndDeleteErrors) {
  file("c/OLD.TXT", "old");
  file("c/TAKEN.TXT", "taken");
  struct Case {
    uint16_t ax;
    const char* path;
    const char* second;
    uint16_t error;  // 0: success
  } cases[] = {
      {0x5600, "OLD.TXT", "TAKEN.TXT", 5}, {0x5600, "NONE.TXT", "X.TXT", 2}, {0x5600, "NODIR\\OLD.TXT", "X.TXT", 3},
      {0x5600, "OLD.TXT", "NODIR\\X.TXT", 3}, {0x5600, "old.txt", "SUB\\MOVED.TXT", 0},
      {0x4100, "NODIR\\X.TXT", "", 3},       {0x4100, "NONE.TXT", "", 2},           {0x4100, "SUB", "", 5},
      {0x4100, "TAKEN.TXT", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.second);
    const dosrt::base::Regs r = call21(c.ax, c.path, 0, c.second);
    EXPECT_EQ(r.carry(), c.error != 0);
    if (c.error) {
      EXPECT_EQ(r.ax, c.error);
    }
  }
  EXPECT_EQ(e2e::read_file(folder_ / "c/SUB/MOVED.TXT"), "old");
  EXPECT_FALSE(fs::exists(folder_ / "c/OLD.TXT"));
  EXPECT_FALSE(fs::exists(folder_ / "c/TAKEN.TXT"));
}

TEST_F(Folders, CurrentFolderMovesWithinTheDrive) {
  file("c/SUB/DEEP/IN.TXT", "deep");
  EXPECT_EQ(call21(0x1900).al(), 2) << "C: holds the host's current folder";
  dosrt::base::Regs r;
  EXPECT_EQ(current_folder(0, &r), "");
  EXPECT_FALSE(r.carry());
  EXPECT_EQ(r.ax, 0x0100);

  struct Step {
    const char* path;
    uint16_t error;
    const char* folder;  // 47h afterwards
  } steps[] = {
      {"sub", 0, "SUB"},          {"DEEP", 0, "SUB\\DEEP"}, {"..\\..\\SUB\\.\\DEEP\\", 0, "SUB\\DEEP"},
      {"\\", 0, ""},              {"..", 3, ""},            {"SUB\\..\\..", 3, ""},
      {"NONE", 3, ""},            {"C:\\SUB", 0, "SUB"},    {"Q:\\", 3, "SUB"},
      {"", 3, "SUB"},             {"DEEP\\IN.TXT", 3, "SUB"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.path);
    r = call21(0x3B00, s.path);
    EXPECT_EQ(r.carry(), s.error != 0);
    if (s.error) {
      EXPECT_EQ(r.ax, s.error);
    }
    EXPECT_EQ(current_folder(0), s.folder);
  }
  EXPECT_FALSE(call21(0x3D00, "DEEP\\IN.TXT").carry()) << "relative names go to the new folder";
  EXPECT_EQ(fs::current_path(), folder_ / "c") << "the host's current folder stays";
  EXPECT_EQ(current_folder(3), "SUB") << "C: named";
  current_folder(17, &r);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, 0x0F) << "Q: has no folder";
}

TEST_F(Folders, EachDriveKeepsItsFolderAndPathsFollowTheCurrentOne) {
  fs::create_directories(folder_ / "d" / "DATA");
  file("d/DATA/D.TXT", "on d");
  file("c/SUB/C.TXT", "on c");
  ASSERT_FALSE(call21(0x3B00, "D:DATA").carry());
  EXPECT_EQ(current_folder(4), "DATA");
  EXPECT_EQ(current_folder(0), "") << "C: stays where it was";
  ASSERT_FALSE(call21(0x3B00, "SUB").carry());

  dosrt::base::Regs r;
  r.ax = 0x0E00;
  r.dx = 3;  // D:
  dosrt::machine::interrupt(0x21, r);
  EXPECT_EQ(r.al(), 26) << "drive letters A: to Z:";
  EXPECT_EQ(call21(0x1900).al(), 3);
  EXPECT_EQ(current_folder(0), "DATA");
  EXPECT_FALSE(call21(0x3D00, "D.TXT").carry()) << "a relative name is in D:\\DATA";
  EXPECT_FALSE(call21(0x3D00, "\\DATA\\D.TXT").carry()) << "a name from the root is on D:";
  EXPECT_FALSE(call21(0x3D00, "C:C.TXT").carry()) << "C: is still in SUB";

  r.ax = 0x0E00;
  r.dx = 16;  // Q: has no folder: nothing changes
  dosrt::machine::interrupt(0x21, r);
  EXPECT_EQ(call21(0x1900).al(), 3);
  r.ax = 0x0E00;
  r.dx = 2;
  dosrt::machine::interrupt(0x21, r);
  EXPECT_EQ(current_folder(0), "SUB");
  EXPECT_FALSE(call21(0x3D00, "C.TXT").carry()) << "back in C:\\SUB";
  EXPECT_EQ(fs::current_path(), folder_ / "c");
}

TEST_F(Folders, FreeSpaceFitsSixteenBits) {
  dosrt::base::Regs r = call21(0x3600);
  EXPECT_EQ(r.cx, 512);
  EXPECT_TRUE(r.ax >= 1 && r.ax <= 64 && (r.ax & (r.ax - 1)) == 0) << "sectors per cluster " << r.ax;
  EXPECT_LE(r.bx, r.dx) << "free clusters no more than all";
  r.dx = 17;  // Q:
  r.ax = 0x3600;
  r.flags |= dosrt::base::kCarry;
  dosrt::machine::interrupt(0x21, r);
  EXPECT_EQ(r.ax, 0xFFFF);
}

TEST_F(Folders, DeviceInformationTellsDevicesFromFiles) {
  file("c/F.DAT", "");
  dosrt::base::Regs r = call21(0x3D02, "F.DAT");
  ASSERT_FALSE(r.carry());
  const uint16_t handle = r.ax;
  struct Case {
    uint16_t handle;
    bool carry;
    uint16_t result;
  } cases[] = {
      {3, false, 0x80C0},       // AUX
      {4, false, 0xA0C0},       // PRN
      {handle, false, 0x0042},  // a file on C:, not written yet
      {19, true, 6},            // no such handle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handle);
    dosrt::base::Regs q;
    q.ax = 0x4400;
    q.bx = c.handle;
    dosrt::machine::interrupt(0x21, q);
    EXPECT_EQ(q.carry(), c.carry);
    EXPECT_EQ(c.carry ? q.ax : q.dx, c.result);
  }
  dosrt::base::Regs w;
  w.ax = 0x4000;
  w.bx = handle;
  w.cx = 1;
  w.ds = data_;
  dosrt::machine::interrupt(0x21, w);
  dosrt::base::Regs q;
  q.ax = 0x4400;
  q.bx = handle;
  dosrt::machine::interrupt(0x21, q);
  EXPECT_EQ(q.dx, 0x0002) << "written";
  q.ax = 0x4401;
  dosrt::machine::interrupt(0x21, q);
  EXPECT_TRUE(q.carry());
  EXPECT_EQ(q.ax, 1) << "only subfunction 00h";
}

TEST_F(Folders, StandardInputIsTheConsoleUnlessAFileStandsThere) {
  file("c/IN.DAT", "");
  auto info_of_stdin = [] {
    dosrt::base::Regs q;
    q.ax = 0x4400;
    q.bx = 0;
    dosrt::machine::interrupt(0x21, q);
    return q.dx;
  };
  const int saved = ::dup(0);
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  ::dup2(pipe_ends[0], 0);
  const uint16_t on_pipe = info_of_stdin();
  const int in_file = ::open((folder_ / "c/IN.DAT").c_str(), O_RDONLY);
  ::dup2(in_file, 0);
  const uint16_t on_file = info_of_stdin();
  ::dup2(saved, 0);
  for (int fd : {saved, pipe_ends[0], pipe_ends[1], in_file}) ::close(fd);
  EXPECT_EQ(on_pipe, 0x80D3) << "the console's bits";
  EXPECT_EQ(on_file, 0x0042) << "a file on C:, not written";
}

}  // namespace
}  // namespace cpu_test
