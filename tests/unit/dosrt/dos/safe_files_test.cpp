// The private temporary file: what a claim refuses, that everything after
// the claim works on the file claimed whatever becomes of its name, and what
// is left of it when the object goes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "dosrt/dos/handles.h"
#include "dosrt/dos/safe_files.h"
#include "dosrt/dos/streams.h"
#include "tests/unit/dosrt/host_fixture.h"

namespace {

using namespace dosrt;
using host_test::HostTest;
namespace fs = std::filesystem;

constexpr const char* kName = "PRIV.$$$";

class PrivateFileTest : public HostTest {
 protected:
  void write_through(dos::PrivateFile& file, const std::string& bytes) {
    dos::File* out = file.open_stream();
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(dos::file_write(bytes.data(), 1, bytes.size(), out), bytes.size());
    ASSERT_EQ(file.close_stream(), 0);
  }
  std::string read_back(dos::PrivateFile& file) {
    uint16_t h;
    if (file.open_for_reading(&h) != dos::kOk) return "<not opened>";
    std::string out(64, '\0');
    size_t got = 0;
    dos::read(h, out.data(), out.size(), &got);
    dos::close(h);
    out.resize(got);
    return out;
  }
  bool read_only(const std::string& relative) const {
    return (fs::status(path(relative)).permissions() & fs::perms::owner_write) == fs::perms::none;
  }
};

// What stands at the name beforehand is refused and left exactly as it was.
TEST_F(PrivateFileTest, PlantedFilesAreRefusedAndLeftAlone) {
  struct Case {
    const char* what;
    std::function<void(const HostTest&)> plant;
    std::function<bool(const HostTest&)> untouched;
  } cases[] = {
      {"a symbolic link to another file", [](const HostTest&) { fs::create_symlink("victim", kName); },
       [](const HostTest&) { return fs::is_symlink(kName) && fs::file_size("victim") == 8; }},
      {"a dangling symbolic link", [](const HostTest&) { fs::create_symlink("nowhere", kName); },
       [](const HostTest&) { return fs::is_symlink(kName) && !fs::exists("nowhere"); }},
      {"a second name of another file", [](const HostTest&) { fs::create_hard_link("victim", kName); },
       [](const HostTest&) { return fs::file_size(kName) == 8 && fs::hard_link_count("victim") == 2; }},
      {"a kept, read-only file",
       [](const HostTest&) {
         fs::copy_file("victim", kName);
         fs::permissions(kName, fs::perms::owner_read);
       },
       [](const HostTest&) { return fs::file_size(kName) == 8; }},
  };
  for (const Case& c : cases) {
    write("victim", "precious");
    c.plant(*this);
    {
      dos::PrivateFile file;
      EXPECT_EQ(file.claim(kName), dos::kAccessDenied) << c.what;
      EXPECT_EQ(file.open_stream(), nullptr) << c.what;
    }
    EXPECT_TRUE(c.untouched(*this)) << c.what;
    EXPECT_EQ(read("victim"), "precious") << c.what;
    std::error_code ec;
    fs::permissions(kName, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove(kName);
    fs::remove("victim");
  }
}

TEST_F(PrivateFileTest, AnotherUsersFileIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to give a file away";
  write(kName, "theirs");
  ASSERT_EQ(::chown(kName, 65534, 65534), 0);
  dos::PrivateFile file;
  EXPECT_EQ(file.claim(kName), dos::kAccessDenied);
  EXPECT_EQ(read(kName), "theirs");
}

// A leftover of this user's is emptied and written from its start; what was
// written is read back from the start, and the file goes with the object.
TEST_F(PrivateFileTest, LeftoverIsTakenOverAndRemovedWhenNotKept) {
  write(kName, std::string(1000, 'x'));
  {
    dos::PrivateFile file;
    ASSERT_EQ(file.claim(kName), dos::kOk);
    write_through(file, "new library");
    EXPECT_EQ(read(kName), "new library");
    EXPECT_EQ(read_back(file), "new library");
  }
  EXPECT_FALSE(fs::exists(kName));
}

// How the run lets the file go: what stays at the name afterwards.
TEST_F(PrivateFileTest, KeptFileStaysAndProtectedFileIsReadOnly) {
  struct Case {
    const char* what;
    std::function<void(dos::PrivateFile&)> end;
    bool stays, read_only;
  } cases[] = {
      {"discarded", [](dos::PrivateFile& f) { f.discard(); }, false, false},
      {"removed", [](dos::PrivateFile& f) { EXPECT_EQ(f.remove(), dos::kOk); }, false, false},
      {"kept", [](dos::PrivateFile& f) { f.keep(); }, true, false},
      {"protected", [](dos::PrivateFile& f) { EXPECT_EQ(f.protect(), dos::kOk); }, true, true},
  };
  for (const Case& c : cases) {
    {
      dos::PrivateFile file;
      ASSERT_EQ(file.claim(kName), dos::kOk) << c.what;
      write_through(file, "complete");
      c.end(file);
    }
    EXPECT_EQ(fs::exists(kName), c.stays) << c.what;
    if (c.stays) {
      EXPECT_EQ(read(kName), "complete") << c.what;
      EXPECT_EQ(read_only(kName), c.read_only) << c.what;
      // A protected file is refused by the next claim; a kept one is reused.
      EXPECT_EQ(dos::PrivateFile().claim(kName), c.read_only ? dos::kAccessDenied : dos::kOk) << c.what;
    }
    if (fs::exists(kName)) fs::permissions(kName, fs::perms::owner_all);
    fs::remove(kName);
  }
}

// The name is resolved once, at the claim: whatever stands at it later, the
// stream and the read-back work on the file claimed, and keeping or
// removing it never acts on another file.
TEST_F(PrivateFileTest, LaterStepsWorkOnTheFileClaimed) {
  struct Case {
    const char* what;
    std::function<void()> change;  // what becomes of the name after the claim
  } cases[] = {
      {"renamed away", [] { fs::rename(kName, "moved"); }},
      {"replaced by another file",
       [] {
         fs::rename(kName, "moved");
         std::FILE* f = std::fopen(kName, "wb");
         std::fputs("other", f);
         std::fclose(f);
       }},
      {"replaced by a link to the file claimed",
       [] {
         fs::rename(kName, "moved");
         fs::create_symlink("moved", kName);
       }},
  };
  for (const Case& c : cases) {
    dos::PrivateFile file;
    ASSERT_EQ(file.claim(kName), dos::kOk) << c.what;
    c.change();
    write_through(file, "claimed");
    EXPECT_EQ(read("moved"), "claimed") << c.what;
    EXPECT_EQ(read_back(file), "claimed") << c.what;
    EXPECT_NE(file.protect(), dos::kOk) << c.what;
    EXPECT_NE(file.remove(), dos::kOk) << c.what;
    EXPECT_FALSE(read_only("moved")) << c.what;
    EXPECT_EQ(fs::exists(fs::symlink_status(kName)), std::string(c.what) != "renamed away") << c.what;
    if (fs::is_regular_file(fs::symlink_status(kName))) {
      EXPECT_EQ(read(kName), "other") << c.what;
    }
    file.discard();
    EXPECT_TRUE(fs::exists("moved")) << c.what << ": the claimed file is only removed under its name";
    fs::remove(kName);
    fs::remove("moved");
  }
}

// A stream or a read-back that cannot be opened is a failed open; a stream
// that cannot be had takes the file away at once.
TEST_F(PrivateFileTest, RefusedOpensFail) {
  dos::PrivateFile file;
  use_faults("open:1");
  ASSERT_EQ(file.claim(kName), dos::kOk);
  EXPECT_EQ(file.open_stream(), nullptr);
  EXPECT_FALSE(fs::exists(kName));

  dos::PrivateFile second;
  use_faults("open:2");
  ASSERT_EQ(second.claim(kName), dos::kOk);
  write_through(second, "data");
  uint16_t h;
  EXPECT_EQ(second.open_for_reading(&h), dos::kAccessDenied);
  EXPECT_EQ(read_back(second), "data");
}

}  // namespace
