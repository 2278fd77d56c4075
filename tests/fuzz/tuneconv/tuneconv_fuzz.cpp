// Song text and configuration text of any content, cut into lines the way the
// reader hands them over: every channel line translates into at most three
// part lines inside its output room, and every configuration line leaves the
// channel table readable and the memory control chain sound.  The same
// bytes as a song text and as a configuration file go through dosrt inspect
// (tests/fuzz/inspect_check.h).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/config_text.h"
#include "dosrt/dos/process.h"
#include "dosrt/machine/image.h"
#include "dosrt/machine/mcb.h"
#include "tests/fuzz/inspect_check.h"
#include "tuneconv/channel_line.h"
#include "tuneconv/channel_table.h"
#include "tuneconv/config_reader.h"
#include "tuneconv/format/line_kind.h"
#include "tuneconv/format/line_reader.h"

using namespace tuneconv;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

int fourth_segments = 0;
void count_problem(LineProblem p) {
  if (p == LineProblem::kTooManyChannels) ++fourth_segments;
}

size_t count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

void convert(const char* line) {
  if (classify_line(line) != LineKind::kChannel) return;
  char out[kChannelLineOutMax];
  fourth_segments = 0;
  size_t n = convert_channel_line(line, std::strlen(line), out, count_problem);
  check(n < sizeof out);
  std::string text(out, n);
  check(text.rfind("\tRAREde_Ch1\t", 0) == 0);
  check(text.size() >= 15 && text.compare(text.size() - 3, 3, ";\n\n") == 0);
  check(fourth_segments <= 1);
  for (const char* undeclared : {"RAREde_Ch0", "RAREde_Ch4"}) check(count(text, undeclared) == 0);
}

void configure(const char* line) {
  char copy[kLineBufferSize];
  std::memcpy(copy, line, std::strlen(line) + 1);
  config_apply_line(copy);
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    char text[kAssignmentMax];
    channel_table_get(channel, text);
    check(std::memchr(text, '\0', sizeof text) != nullptr);
  }
  check(dosrt::machine::check_chain() == dosrt::machine::ChainFault::kOk);
}

// The input as a file of that name in the target's own folder, for inspect.
void inspect_as(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  check(f != nullptr);
  if (size) check(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);
  fuzz_inspect::check_inspect(path.c_str(), int64_t(size));
}

std::string folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In the host's temporary folder: $TMPDIR, else /tmp.
  folder = (std::filesystem::temp_directory_path() / ("tuneconv-fuzz-" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(folder);
  std::atexit([] { std::filesystem::remove_all(folder); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dosrt::machine::boot_machine();
  if (dosrt::dos::create_process("FUZZ", {"C:\\FUZZ.EXE"}, {}) == 0) std::abort();
  channel_table_reset();
  // Lines as the reader gives them: up to a line feed, at most 254 bytes, a
  // NUL ending the text as it does for the string routines.
  size_t i = 0;
  while (i < size) {
    char line[kLineBufferSize];
    size_t n = 0;
    while (i < size && n < size_t(kLineBufferSize - 1)) {
      char c = char(data[i++]);
      line[n++] = c;
      if (c == '\n') break;
    }
    line[n] = '\0';
    convert(line);
    configure(line);
  }
  inspect_as(folder + "/song.bgm", data, size);
  inspect_as(folder + "/tuneconv.cfg", data, size);
  return 0;
}
