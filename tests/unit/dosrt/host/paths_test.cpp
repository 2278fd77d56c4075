// DOS paths onto host paths: separators, double-byte characters, drives,
// the case-insensitive lookup, and the handle services standing on them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>

#include "dosrt/dos/handles.h"
#include "dosrt/dos/no_follow.h"
#include "dosrt/host/paths.h"
#include "tests/unit/dosrt/host_fixture.h"

namespace {

using namespace dosrt;
using host_test::HostTest;
namespace fs = std::filesystem;

// "表" is 95h 5Ch in code page 932: its second byte is a backslash.
const std::string kHyou = "\x95\x5c";

struct SplitCase {
  const char* name;
  std::string dos;
  std::vector<std::string> components;
  bool names_folder;
};

class SplitTest : public HostTest {};

TEST_F(SplitTest, SeparatorsAndDoubleByteCharacters) {
  const SplitCase cases[] = {
      {"backslashes", "a\\b\\c.txt", {"a", "b", "c.txt"}, false},
      {"slashes", "a/b/c.txt", {"a", "b", "c.txt"}, false},
      {"mixed and doubled", "a\\\\b//c", {"a", "b", "c"}, false},
      {"dot components dropped", ".\\a\\.\\b", {"a", "b"}, false},
      {"trailing separator names a folder", "a\\b\\", {"a", "b"}, true},
      {"5Ch inside a double-byte character", kHyou + "\\" + kHyou + ".txt", {kHyou, kHyou + ".txt"}, false},
      {"double-byte character ending the path", "x\\" + kHyou, {"x", kHyou}, false},
      {"lone lead byte at the end", "x\\\x95", {"x", "\x95"}, false},
      // Only 40h-7Eh and 80h-FCh are second bytes: "/" still separates.
      {"lead byte before a slash", "\x81/b", {"\x81", "b"}, false},
      {"lead byte before a slash, then a 5Ch second byte", "\x81/" + kHyou, {"\x81", kHyou}, false},
  };
  for (const SplitCase& c : cases) {
    host::DosPath path;
    ASSERT_EQ(host::split_dos_path(c.dos, &path), 0) << c.name;
    EXPECT_EQ(path.base, "") << c.name;
    EXPECT_EQ(path.components, c.components) << c.name;
    EXPECT_EQ(path.names_folder, c.names_folder) << c.name;
  }
}

TEST_F(SplitTest, RootsAndDrives) {
  env_.set("DOSRT_DRIVE_C", "/drive/c");
  env_.unset("DOSRT_DRIVE_Q");
  host::DosPath path;
  ASSERT_EQ(host::split_dos_path("\\etc\\x", &path), 0);
  EXPECT_EQ(path.base, "/");
  ASSERT_EQ(host::split_dos_path("/etc/x", &path), 0);
  EXPECT_EQ(path.base, "/");
  for (const char* dos : {"C:\\a", "c:\\a", "C:a", "c:/a"}) {
    ASSERT_EQ(host::split_dos_path(dos, &path), 0) << dos;
    EXPECT_EQ(path.base, "/drive/c") << dos;
    EXPECT_EQ(path.components, std::vector<std::string>{"a"}) << dos;
  }
  EXPECT_EQ(host::split_dos_path("Q:\\a", &path), ENODEV);
}

// ".." steps back through the DOS names from the drive's root, never above
// it, whether the path names a drive or not, and whatever links it passes.
TEST_F(SplitTest, DotDotNeverClimbsAboveADrive) {
  fs::create_directories(path("sub"));
  fs::create_directory_symlink("/tmp", path("link"));
  const std::string here = fs::canonical(dir_).string();
  env_.set("DOSRT_DRIVE_C", here);
  env_.set("DOSRT_DRIVE_Z", here + "/sub");  // the current folder is on C: alone
  struct Case {
    const char* dos;
    int err;
    std::vector<std::string> components;  // from C:'s root
  } cases[] = {
      {"..\\x", ENOTDIR, {}},
      {"C:..\\x", ENOTDIR, {}},
      {"\\..\\x", ENOTDIR, {}},
      {"sub\\..\\..\\x", ENOTDIR, {}},
      {"sub\\..\\x", 0, {"x"}},
      {"link\\..\\x", 0, {"x"}},
      {"sub\\a\\..\\..\\sub\\y", 0, {"sub", "y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos);
    host::DosPath split;
    ASSERT_EQ(host::split_dos_path(c.dos, &split), c.err);
    if (c.err) continue;
    EXPECT_EQ(split.base, here);
    EXPECT_EQ(split.components, c.components);
  }
  // On Z:, the host root, the current folder lies deep enough to step back.
  env_.unset("DOSRT_DRIVE_C");
  env_.unset("DOSRT_DRIVE_Z");
  host::DosPath split;
  ASSERT_EQ(host::split_dos_path("..\\x", &split), 0);
  EXPECT_EQ(split.base, "/");
  fs::path reached = "/";
  for (const std::string& name : split.components) reached /= name;
  EXPECT_EQ(reached, fs::path(here).parent_path() / "x");
}

class HandleTest : public HostTest {
 protected:
  std::string read_through_dos(const std::string& dos) {
    uint16_t h;
    if (dos::open(dos.c_str(), dos::kRead, &h) != dos::kOk) return "<not opened>";
    char buffer[256];
    size_t got = 0;
    dos::read(h, buffer, sizeof buffer, &got);
    dos::close(h);
    return std::string(buffer, got);
  }
};

TEST_F(HandleTest, OpenFindsNamesInAnyCase) {
  write("README.TXT", "upper");
  write("Sub/Data.Bin", "mixed");
  EXPECT_EQ(read_through_dos("readme.txt"), "upper");
  EXPECT_EQ(read_through_dos("ReadMe.Txt"), "upper");
  EXPECT_EQ(read_through_dos("SUB\\DATA.BIN"), "mixed");
  EXPECT_EQ(read_through_dos("sub/data.bin"), "mixed");
}

TEST_F(HandleTest, ExactNameWinsOverAnotherCase) {
  write("a.txt", "lower");
  write("A.TXT", "upper");
  EXPECT_EQ(read_through_dos("a.txt"), "lower");
  EXPECT_EQ(read_through_dos("A.TXT"), "upper");
  // Neither spelled exactly: the first in byte order, every time.
  EXPECT_EQ(read_through_dos("A.txt"), "upper");
}

TEST_F(HandleTest, CaseFoldingLeavesSecondBytesAlone) {
  // 83h 41h and 83h 61h are two different katakana whose second bytes are
  // "A" and "a": in 932 mode they must not find each other.
  write("\x83\x41.txt", "first");
  EXPECT_EQ(read_through_dos("\x83\x41.TXT"), "first");
  EXPECT_EQ(read_through_dos("\x83\x61.txt"), "<not opened>");
}

TEST_F(HandleTest, DrivesAndMissingPieces) {
  write("dc/in/file.dat", "on drive c");
  env_.set("DOSRT_DRIVE_C", path("dc").string());
  env_.unset("DOSRT_DRIVE_Q");
  env_.unset("DOSRT_DRIVE_Z");
  EXPECT_EQ(read_through_dos("C:\\IN\\FILE.DAT"), "on drive c");
  EXPECT_EQ(read_through_dos("c:in/file.dat"), "on drive c");
  // Z: is the host root unless DOSRT_DRIVE_Z says otherwise.
  EXPECT_EQ(read_through_dos("Z:" + path("dc/in/file.dat").string()), "on drive c");
  env_.set("DOSRT_DRIVE_Z", path("dc").string());
  EXPECT_EQ(read_through_dos("Z:\\in\\file.dat"), "on drive c");
  uint16_t h;
  EXPECT_EQ(dos::open("Q:\\file.dat", dos::kRead, &h), dos::kInvalidDrive);
  EXPECT_EQ(dos::open("C:\\in\\none.dat", dos::kRead, &h), dos::kFileNotFound);
  EXPECT_EQ(dos::open("C:\\out\\file.dat", dos::kRead, &h), dos::kPathNotFound);
  EXPECT_EQ(dos::open("C:\\in", dos::kRead, &h), dos::kAccessDenied);
  EXPECT_EQ(dos::open("", dos::kRead, &h), dos::kFileNotFound);
  EXPECT_EQ(dos::create("C:\\out\\file.dat", 0, &h), dos::kPathNotFound);
  EXPECT_EQ(dos::open("C:\\in\\file.dat", 3, &h), dos::kInvalidAccess);
}

TEST_F(HandleTest, CreateTakesTheNameAsGiven) {
  write("Folder/keep.txt", "");
  uint16_t h;
  ASSERT_EQ(dos::create("FOLDER\\New.Dat", 0, &h), dos::kOk);
  size_t put;
  ASSERT_EQ(dos::write(h, "abc", 3, &put), dos::kOk);
  EXPECT_EQ(put, 3u);
  ASSERT_EQ(dos::close(h), dos::kOk);
  EXPECT_EQ(names("Folder"), (std::vector<std::string>{"New.Dat", "keep.txt"}));
  EXPECT_EQ(read("Folder/New.Dat"), "abc");
}

TEST_F(HandleTest, CreateEmptiesTheFileThatIsThereInAnotherCase) {
  write("LIB.LIS", "old contents");
  uint16_t h;
  ASSERT_EQ(dos::create("lib.lis", 0, &h), dos::kOk);
  dos::close(h);
  EXPECT_EQ(names(), std::vector<std::string>{"LIB.LIS"});
  EXPECT_EQ(read("LIB.LIS"), "");
}

// A file without write bits is read-only for DOS: it can be read, but neither
// emptied by a create nor opened for writing, also when the run has rights
// the host would let it write with (root).
TEST_F(HandleTest, ReadOnlyFilesRefuseCreateAndWriting) {
  write("RO.DAT", "kept");
  std::filesystem::permissions(path("RO.DAT"), std::filesystem::perms::owner_read);
  uint16_t h;
  EXPECT_EQ(dos::create("ro.dat", 0, &h), dos::kAccessDenied);
  EXPECT_EQ(dos::open("ro.dat", dos::kWrite, &h), dos::kAccessDenied);
  EXPECT_EQ(dos::open("ro.dat", dos::kReadWrite, &h), dos::kAccessDenied);
  ASSERT_EQ(dos::open("ro.dat", dos::kRead, &h), dos::kOk);
  dos::close(h);
  EXPECT_EQ(read("RO.DAT"), "kept");
}

// The folder's listing is kept for the run: it must follow what the run
// itself makes, renames and removes; of what others change meanwhile, exact
// names and listed names that have gone.
TEST_F(HandleTest, CreatesFollowChangesToTheFolder) {
  uint16_t h;
  auto create = [&](const char* name, const char* text) {
    ASSERT_EQ(dos::create(name, 0, &h), dos::kOk) << name;
    size_t put;
    dos::write(h, text, std::strlen(text), &put);
    dos::close(h);
  };
  write("seen.txt", "");
  create("new.txt", "first");       // the listing is read here
  create("NEW.TXT", "second");      // and knows the name the run just made
  EXPECT_EQ(names(), (std::vector<std::string>{"new.txt", "seen.txt"}));
  EXPECT_EQ(read("new.txt"), "second");

  ASSERT_EQ(dos::rename("new.txt", "Moved.txt"), dos::kOk);
  create("NEW.TXT", "third");
  create("MOVED.TXT", "fourth");
  ASSERT_EQ(dos::remove("seen.txt"), dos::kOk);
  create("SEEN.TXT", "fifth");
  EXPECT_EQ(names(), (std::vector<std::string>{"Moved.txt", "NEW.TXT", "SEEN.TXT"}));
  EXPECT_EQ(read("Moved.txt"), "fourth");

  write("Other.txt", "theirs");
  create("Other.txt", "ours");
  std::filesystem::remove(path("NEW.TXT"));
  EXPECT_FALSE(dos::exists("new.txt"));
  create("new.txt", "sixth");
  EXPECT_EQ(names(), (std::vector<std::string>{"Moved.txt", "Other.txt", "SEEN.TXT", "new.txt"}));
  EXPECT_EQ(read("Other.txt"), "ours");
}

TEST_F(HandleTest, RemoveRenameAndExistence) {
  write("OLD.TXT", "x");
  write("TAKEN.TXT", "y");
  EXPECT_TRUE(dos::exists("old.txt"));
  EXPECT_FALSE(dos::exists("none.txt"));
  EXPECT_EQ(dos::rename("old.txt", "taken.txt"), dos::kAccessDenied);
  EXPECT_EQ(dos::rename("old.txt", "new.txt"), dos::kOk);
  EXPECT_EQ(dos::rename("old.txt", "other.txt"), dos::kFileNotFound);
  EXPECT_EQ(names(), (std::vector<std::string>{"TAKEN.TXT", "new.txt"}));
  EXPECT_EQ(dos::remove("NEW.TXT"), dos::kOk);
  EXPECT_EQ(dos::remove("new.txt"), dos::kFileNotFound);
  EXPECT_EQ(names(), std::vector<std::string>{"TAKEN.TXT"});
}

// A rename never replaces, even a file made at the new name while the
// rename runs: of a rename and a create racing for one name, exactly one
// gets it, and a file someone made is never lost.
TEST_F(HandleTest, RenameNeverReplacesAFileMadeMeanwhile) {
  constexpr int kRounds = 2000;
  std::atomic<int> go{-1}, done{-1};
  std::atomic<bool> created{false};
  std::thread creator([&] {
    for (int r = 0; r < kRounds; ++r) {
      while (go.load() < r) std::this_thread::yield();
      int fd = ::open(path("race.txt").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      if (fd >= 0) ::close(fd);
      created.store(fd >= 0);
      done.store(r);
    }
  });
  int lost = 0;
  for (int r = 0; r < kRounds; ++r) {
    std::filesystem::remove(path("race.txt"));
    write("moving.txt", "ours");
    go.store(r);
    bool renamed = dos::rename("moving.txt", "race.txt") == dos::kOk;
    while (done.load() < r) std::this_thread::yield();
    bool ours = read("race.txt") == "ours";
    if (created.load() == ours || renamed != ours) ++lost;
    std::filesystem::remove(path("moving.txt"));
  }
  creator.join();
  EXPECT_EQ(lost, 0);
}

// Folders are looked up once per run; renaming one through the runtime makes
// every path through it be looked up again.
TEST_F(HandleTest, RenamedFolderIsLookedUpAgain) {
  std::filesystem::create_directory(path("Sub"));
  uint16_t h;
  ASSERT_EQ(dos::create("SUB\\a.txt", 0, &h), dos::kOk);
  dos::close(h);
  ASSERT_EQ(dos::rename("sub", "Moved"), dos::kOk);
  EXPECT_EQ(dos::create("SUB\\b.txt", 0, &h), dos::kPathNotFound);
  ASSERT_EQ(dos::create("MOVED\\c.txt", 0, &h), dos::kOk);
  dos::close(h);
  EXPECT_TRUE(dos::exists("moved\\A.TXT"));
  // Back under its old name in another case: "SUB" now leads to "sub".
  ASSERT_EQ(dos::rename("moved", "sub"), dos::kOk);
  ASSERT_EQ(dos::create("SUB\\d.txt", 0, &h), dos::kOk);
  dos::close(h);
  EXPECT_EQ(names("sub"), (std::vector<std::string>{"a.txt", "c.txt", "d.txt"}));
}

// A new file is made only where nothing stands under its name in any case.
TEST_F(HandleTest, CreateNewRefusesWhatStandsThere) {
  write("Song.txt", "old");
  std::filesystem::create_directory(path("dir"));
  symlink("nowhere", path("link").c_str());
  uint16_t h;
  for (const char* taken : {"SONG.TXT", "song.txt", "dir", "LINK"})
    EXPECT_EQ(dos::create_new_no_follow(taken, &h), dos::kFileExists) << taken;
  EXPECT_EQ(read("Song.txt"), "old");
  EXPECT_FALSE(std::filesystem::exists(path("nowhere")));
  ASSERT_EQ(dos::create_new_no_follow("new.txt", &h), dos::kOk);
  dos::close(h);
  EXPECT_EQ(dos::create_new_no_follow("NEW.TXT", &h), dos::kFileExists);
}

TEST_F(HandleTest, SeekAndLengthPastFourGigabytes) {
  uint16_t h;
  ASSERT_EQ(dos::create("big.bin", 0, &h), dos::kOk);
  const int64_t far = (int64_t(5) << 30) + 7;
  int64_t at;
  ASSERT_EQ(dos::seek(h, far, dos::kSeekSet, &at), dos::kOk);
  EXPECT_EQ(at, far);
  size_t put;
  ASSERT_EQ(dos::write(h, "z", 1, &put), dos::kOk);
  int64_t length;
  ASSERT_EQ(dos::handle_length(h, &length), dos::kOk);
  EXPECT_EQ(length, far + 1);
  ASSERT_EQ(dos::seek(h, -1, dos::kSeekEnd, &at), dos::kOk);
  char c = 0;
  size_t got;
  ASSERT_EQ(dos::read(h, &c, 1, &got), dos::kOk);
  EXPECT_EQ(c, 'z');
  dos::close(h);
}

TEST_F(HandleTest, HandlesRunOutAtTwenty) {
  write("f", "");
  std::vector<uint16_t> opened;
  uint16_t h;
  while (dos::open("f", dos::kRead, &h) == dos::kOk) opened.push_back(h);
  // 0 to 4 are the devices, so a process has 15 handles for files.
  EXPECT_EQ(opened.size(), 15u);
  EXPECT_EQ(opened.front(), 5);
  EXPECT_EQ(dos::open("f", dos::kRead, &h), dos::kTooManyOpenFiles);
  EXPECT_EQ(dos::close(opened[3]), dos::kOk);
  EXPECT_EQ(dos::close(opened[3]), dos::kInvalidHandle);
  ASSERT_EQ(dos::open("f", dos::kRead, &h), dos::kOk);
  EXPECT_EQ(h, opened[3]);
}

TEST_F(HandleTest, Utf8HostNamesForCp932Paths) {
  use_codepage("utf-8");
  uint16_t h;
  ASSERT_EQ(dos::create((kHyou + ".txt").c_str(), 0, &h), dos::kOk);
  dos::close(h);
  EXPECT_EQ(names(), std::vector<std::string>{"表.txt"});
  write("音楽/曲.TXT", "song");
  // 音楽 and 曲 in code page 932.
  EXPECT_EQ(read_through_dos("\x89\xb9\x8a\x79\\\x8b\xc8.txt"), "song");
  // A lone lead byte has no UTF-8 spelling.
  EXPECT_EQ(dos::create("\x95.txt", 0, &h), dos::kPathNotFound);
}

}  // namespace
