// libFuzzer target for music data loading and FZ decompression.  The first
// input byte picks the target: even bytes unpack the rest as FZ data into an
// area followed by guard bytes, odd bytes load the rest as a music data file.
// Either way nothing may be written outside the blocks: the guard bytes and
// the memory control chain are checked after every run, and a music data
// file goes through dosrt inspect too (tests/fuzz/inspect_check.h).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dosrt/bios/bios.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/int21.h"
#include "dosrt/dos/memory_services.h"
#include "dosrt/dos/process.h"
#include "dosrt/dos/streams.h"
#include "dosrt/machine/image.h"
#include "dosrt/machine/mcb.h"
#include "dosrt/standin/resident.h"
#include "dosrt/standin/standin.h"
#include "kernel/qorvzn10.h"
#include "tests/fuzz/inspect_check.h"
#include "tests/unit/kernel/fake_module.h"

namespace {

namespace dos = dosrt::dos;

constexpr uint8_t kGuard = 0xA5;
constexpr uint16_t kAreaParagraphs = 0x400;
std::string input_path;
uint16_t area = 0;

void require(bool ok) {
  if (!ok) __builtin_trap();
}

void write_input(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(input_path.c_str(), "wb");
  require(f != nullptr);
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

void unpack(const uint8_t* data, size_t size) {
  if (size < 4) return;
  uint16_t packed_size = uint16_t(data[0] | (data[1] << 8));
  uint32_t room = uint32_t(data[2] | (data[3] << 8)) % (kAreaParagraphs * 16u - 256);
  write_input(data + 4, size - 4);
  dosrt::base::Memory& m = dosrt::base::memory();
  m.fill({0, area}, kGuard, kAreaParagraphs * 16u);
  dos::File* f = dos::file_open(input_path.c_str(), "rb");
  require(f != nullptr);
  qorvzn10::fz_decompress({0, area}, f, packed_size, room);
  dos::file_close(f);
  for (uint32_t i = room; i < kAreaParagraphs * 16u; ++i) require(m.read8(area, uint16_t(i)) == kGuard);
}

void load(const uint8_t* data, size_t size) {
  write_input(data, size);
  qorvzn10::kernel_load_music(input_path.c_str());
  require(dosrt::machine::check_chain() == dosrt::machine::ChainFault::kOk);
  fuzz_inspect::check_inspect(input_path.c_str(), int64_t(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In the host's temporary folder: $TMPDIR, else /tmp.
  const std::string name = "kernel-fuzz-" + std::to_string(getpid()) + ".dat";
  input_path = (std::filesystem::temp_directory_path() / name).string();
  std::atexit([] { std::remove(input_path.c_str()); });
  dosrt::machine::boot_machine();
  dosrt::bios::register_bios_services();
  dos::register_dos_services();
  dosrt::standin::register_kernel_service();
  require(dos::create_process("KFUZZ", {"C:\\KFUZZ.EXE"}, {}) != 0);
  require(dosrt::standin::make_kernel_resident() != 0);
  require(qorvzn10::kernel_detect() == 0);
  for (const char* id : {"OPN", "PSG", "SSG"}) require(kernel_test::register_module({id}) >= 0);
  uint16_t largest = 0;
  require(dos::allocate(kAreaParagraphs, &area, &largest) == dos::kOk);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1)
    load(data + 1, size - 1);
  else
    unpack(data + 1, size - 1);
  return 0;
}
