#include <cstdio>
#include <string>
#include <vector>

#include <zlib.h>

#include "dosrt/base/memory.h"
#include "dosrt/base/music_table.h"
#include "dosrt/dos/console.h"
#include "dosrt/dos/failure_reason.h"
#include "dosrt/host/native_files.h"
#include "dosrt/run/program.h"
#include "dosrt/tool/commands.h"
#include "kernel/qorvzn10.h"

namespace dosrt::tool {

namespace {

using namespace qorvzn10;

// CRC-32 of n bytes of guest memory at p.
unsigned long crc32_of(base::FarPtr p, uint32_t n) {
  const uint8_t* bytes = base::memory().span(p.addr(), n);
  return bytes ? crc32(0, bytes, uInt(n)) : 0;
}

// The chosen ID as the block's padded name holds it, without the padding.
std::string chosen_id(base::FarPtr block) {
  std::string id = base::memory().read_string(block + base::track_block::kId, base::track_block::kIdSize);
  while (!id.empty() && id.back() == ' ') id.pop_back();
  return id;
}

void print_track(int k) {
  const TrackSlot& t = kernel_tracks[k];
  if (t.block_flag != 0) {
    dos::print("track %d: no driver\n", k);
    return;
  }
  dos::print("track %d: %s attr=%02x size=%lu crc32=%08lx\n", k, chosen_id(t.block).c_str(),
             base::memory().read8(t.block.seg, uint16_t(t.block.off + base::track_block::kAttribute)),
             (unsigned long)t.data_size, crc32_of(t.block + base::track_block::kData, t.data_size));
}

// A load that failed with no host error: the data, or the memory for it.
void note_not_loaded(const char* path) {
  const std::string line = std::string("dosrt music: ") + path +
                           ": no music data the kernel can load (its signature, sections or tracks), "
                           "or no memory for its tracks\n";
  dos::console_write(2, line.data(), line.size());
}

// Runs as a DOS process on a shared copy of the persistent machine, so the
// track blocks are the process's own and go with it.
int music_main(int, char** argv) {
  if (kernel_detect() != 0) std::fprintf(stderr, "dosrt: the kernel is not resident (see dosrt kernel)\n");
  dos::forget_host_failure();
  int result = kernel_load_music(argv[1]);
  if (result == -1) {
    dos::print("music: load failed\n");
    if (dos::last_host_failure().dos != dos::kOk)
      dos::note_failure("dosrt music", argv[1]);
    else
      note_not_loaded(argv[1]);
    return 1;
  }
  const base::MusicTable table{kernel_music_table()};
  int count = table.track_count();
  dos::print("music: tracks=%d section=%04x result=%04x\n", count, table.section(), unsigned(uint16_t(result)));
  for (int k = 0; k < count; ++k) print_track(k);
  return 0;
}

}  // namespace

int cmd_music(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dosrt music FILE\n");
    return 2;
  }
  static std::string self = host::own_executable();
  if (self.empty()) self = "/dosrt";
  static char* program_argv[] = {self.data(), argv[1], nullptr};
  run::run_program({"DOSRT", run::MachineUse::kPersistentShared}, 2, program_argv, music_main);
}

}  // namespace dosrt::tool
