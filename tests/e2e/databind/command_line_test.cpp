// The main sequence: usage, the command letter, the stream buffers.
#include "tests/e2e/databind/databind_fixture.h"

namespace dbt {
namespace {

const std::string kUsage =
    "Usage:\n"
    "File Entry   ; databind l (lib_file|exe_file)\n"
    "File Link    ; databind a (lib_file) (obj_file)\n"
    "EXE  Link    ; databind e (exe_file) (lib_file)\n"
    "File Extract ; databind x (lib_file) <output_dir>\n";

struct LineCase {
  const char* name;
  std::vector<std::string> args;
  std::string memory_kib;  // empty: the full machine
  std::string body;        // after the banner
  int status;
  const char* err = "";    // standard error
};

class CommandLine : public DatabindTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(CommandLine, PrintsAndEnds) {
  const LineCase& c = GetParam();
  e2e::Options options;
  if (!c.memory_kib.empty()) options.env["DOSRT_MEMORY"] = c.memory_kib;
  e2e::Result r = run(c.args, options);
  EXPECT_EQ(r.out, printed(c.body));
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        LineCase{"NoArguments", {}, "", kUsage, 255},
        LineCase{"CommandOnly", {"l"}, "", kUsage, 255},
        // The rest of the first argument is ignored: "list" is l.
        LineCase{"WordStartingWithL", {"list", "music.dat"}, "", "★DATABIND listing... music.dat\nファイルが見つかりません.\n", 255,
                 "databind: music.dat: No such file or directory\n"},
        LineCase{"MinusSign", {"-l", "music.dat"}, "", "- オプションは無効です.", 255},
        LineCase{"UnknownLetter", {"q", "music.dat", "x"}, "", "q オプションは無効です.", 255},
        // a and e without their last argument do nothing.
        LineCase{"AddWithoutPattern", {"a", "music.dat"}, "", "\n", 0},
        LineCase{"BindWithoutLibrary", {"E", "prog.exe"}, "", "\n", 0},
        // Too small a machine for the two stream buffers, or for the binding buffer.
        LineCase{"NoRoomForStreamBuffers", {"l", "music.dat"}, "32", "メモリが確保できませんでした.\n", 255},
        LineCase{"NoRoomForBindingBuffer", {"e", "prog.exe", "music.dat"}, "48", "メモリーが足りません.\n", 255}),
    CaseName());

TEST_F(DatabindTest, LibraryArgumentWithoutPatternCreatesNothing) {
  run({"a", "music.dat"});
  EXPECT_FALSE(scratch.exists("music.dat"));
  EXPECT_FALSE(scratch.exists("$dbind.tmp"));
}

}  // namespace
}  // namespace dbt
