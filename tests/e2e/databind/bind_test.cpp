// Command e: the library behind the executable, and the executable given back
// whole when binding fails.
#include "tests/e2e/databind/databind_fixture.h"

namespace dbt {
namespace {

const std::string kExe = "MZ" + std::string(30, '\x90');

std::string bind_report(const std::string& exe_name, size_t library_bytes, size_t exe_bytes, const std::string& marks) {
  return "★EXE File Packing Overlay ... " + exe_name + "\n  (dbd:" + std::to_string(library_bytes) +
         "bytes exe:" + std::to_string(exe_bytes) + "bytes) " + marks;
}

const std::string kInstalled = "  done.\n\nThe DATABINDED file was installed in EXE file.\n\n";

TEST_F(DatabindTest, AppendsTheLibraryAndTheTrailer) {
  const std::string lib = library({entry(0x20, 1, 2, "a.txt", "hello")});
  scratch.write("prog.exe", kExe);
  scratch.write("music.dat", lib);
  e2e::Result r = run({"e", "prog.exe", "music.dat"});
  EXPECT_EQ(r.out, printed(bind_report("prog.exe", lib.size(), kExe.size(), "o") + kInstalled));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(scratch.read("prog.exe"), bound(kExe, lib));
  EXPECT_EQ(scratch.read("music.dat"), lib);
}

// Library bytes of a given length: the magic, then filler.
std::string library_of(size_t bytes) {
  std::string data = library({});
  for (size_t i = data.size(); i < bytes; ++i) data += char(i * 7);
  return data.substr(0, bytes);
}

TEST_F(DatabindTest, MovesTheLibraryInPiecesOf32767Bytes) {
  struct Piece {
    size_t bytes;
    const char* marks;
  };
  for (const Piece& p : {Piece{5, "o"}, Piece{32767, "o"}, Piece{32768, "oo"}, Piece{65535, "ooo"}}) {
    const std::string data = library_of(p.bytes);
    scratch.write("any.exe", "MZ!");
    scratch.write("any.dat", data);
    e2e::Result r = run({"e", "any.exe", "any.dat"});
    EXPECT_EQ(r.out, printed(bind_report("any.exe", p.bytes, 3, p.marks) + kInstalled)) << p.bytes;
    EXPECT_EQ(scratch.read("any.exe"), bound("MZ!", data)) << p.bytes;
  }
}

struct BindFailure {
  const char* name;
  bool exe_there, library_there;
  const char* fault;
  std::string body;
};

class BindFails : public DatabindTest, public ::testing::WithParamInterface<BindFailure> {};

TEST_P(BindFails, LeavesTheExecutableAsItWas) {
  const BindFailure& c = GetParam();
  if (c.exe_there) scratch.write("prog.exe", kExe);
  if (c.library_there) scratch.write("music.dat", library_of(40000));
  e2e::Options options;
  if (*c.fault) options.env["DOSRT_FAULT"] = c.fault;
  e2e::Result r = run({"e", "prog.exe", "music.dat"}, options);
  EXPECT_EQ(r.out, printed(c.body));
  EXPECT_EQ(r.status, 255);
  if (c.exe_there)
    EXPECT_EQ(scratch.read("prog.exe"), kExe);
  else
    EXPECT_FALSE(scratch.exists("prog.exe"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BindFails,
    ::testing::Values(BindFailure{"NoExecutable", false, true, "", "EXEファイルがupdateできません.\n"},
                      BindFailure{"NoLibrary", true, false, "", "ファイル名が不正です.\n"},
                      BindFailure{"DiskFullInFirstPiece", true, true, "write-after:100",
                                  bind_report("prog.exe", 40000, 32, "")},
                      BindFailure{"DiskFullInSecondPiece", true, true, "write:2", bind_report("prog.exe", 40000, 32, "o")},
                      BindFailure{"DiskFullAtTrailer", true, true, "write-after:40002",
                                  bind_report("prog.exe", 40000, 32, "oo")}),
    CaseName());

// Neither file's format is examined: any file is appended to any file, and
// arguments that look swapped are bound as given, with a note.
TEST_F(DatabindTest, BindsAnyFileToAnyFile) {
  struct Case {
    const char* name;
    std::string first, second;
    bool swapped;
  };
  const std::string lib = library({entry(0x20, 1, 2, "a.txt", "hello")});
  const Case cases[] = {
      {"plain files", "just text\n", "more text", false},
      {"a .COM program and raw data", "\xb4\x4c\xcd\x21", std::string(40000, '\x5a'), false},
      {"empty program", "", lib, false},
      {"library cut inside its magic", kExe, "Db2", false},
      {"bound executable as library", kExe, bound(kExe, lib), true},
      {"swapped", lib, kExe, true},
      {"library first", lib, "data", true},
  };
  for (const Case& c : cases) {
    scratch.write("first", c.first);
    scratch.write("second", c.second);
    e2e::Result r = run({"e", "first", "second"});
    const std::string marks((c.second.size() + 32766) / 32767 + (c.second.empty() ? 1 : 0), 'o');
    EXPECT_EQ(r.out, printed(bind_report("first", c.second.size(), c.first.size(), marks) + kInstalled)) << c.name;
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(scratch.read("first"), bound(c.first, c.second)) << c.name;
    EXPECT_EQ(scratch.read("second"), c.second) << c.name;
    EXPECT_EQ(r.err.find("may be swapped") != std::string::npos, c.swapped) << c.name << ": " << r.err;
  }
}

// The trailer cannot hold a program's length of 2 GiB or more.
TEST_F(DatabindTest, RefusesAProgramTooLongForTheTrailer) {
  scratch.write("big.exe", "MZ");
  std::filesystem::resize_file(scratch.path("big.exe"), uint64_t(1) << 31);
  scratch.write("music.dat", library({}));
  e2e::Result r = run({"e", "big.exe", "music.dat"});
  EXPECT_EQ(r.out, printed("EXEファイルがupdateできません.\n"));
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(std::filesystem::file_size(scratch.path("big.exe")), uint64_t(1) << 31);
}

TEST_F(DatabindTest, FailedBindingSaysWhyOnStandardError) {
  scratch.write("prog.exe", kExe);
  scratch.write("music.dat", library({}));
  e2e::Options options;
  options.env["DOSRT_FAULT"] = "write:1";
  e2e::Result r = run({"e", "prog.exe", "music.dat"}, options);
  EXPECT_NE(r.err.find("prog.exe"), std::string::npos) << r.err;
  EXPECT_EQ(r.status, 255);
}

}  // namespace
}  // namespace dbt
