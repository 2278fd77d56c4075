// What the machine costs a run: booting, starting and ending a process, the
// DOS memory calls, and loading and committing the persistent image.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dosrt/dos/memory_services.h"
#include "dosrt/dos/process.h"
#include "dosrt/machine/image.h"

namespace {

using namespace dosrt;

void BM_BootAndProcess(benchmark::State& state) {
  for (auto _ : state) {
    boot_machine();
    uint16_t psp = dos::create_process("BENCH", {"BENCH", "a", "b"}, {"PATH=C:\\", "TMP=/tmp"});
    dos::end_process(psp);
  }
}
BENCHMARK(BM_BootAndProcess);

// A program's worth of allocations on a chain of 64 blocks.
void BM_AllocateAndFree(benchmark::State& state) {
  boot_machine();
  dos::create_process("BENCH", {"BENCH"}, {});
  uint16_t blocks[64];
  for (auto _ : state) {
    for (uint16_t& seg : blocks) dos::allocate(0x40, &seg, nullptr);
    dos::set_strategy(dos::kLastFit);
    uint16_t top = 0;
    dos::allocate(0x100, &top, nullptr);
    dos::set_strategy(dos::kFirstFit);
    for (uint16_t seg : blocks) dos::free_block(seg);
    dos::free_block(top);
  }
}
BENCHMARK(BM_AllocateAndFree);

class ImageFolder {
 public:
  ImageFolder() : dir_(std::filesystem::temp_directory_path() / ("machine-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir_);
    setenv("DOSRT_MACHINE", (dir_ / "machine").c_str(), 1);
  }
  ~ImageFolder() {
    release_persistent_machine();
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_;
};

// Load under the exclusive lock and commit: one drvload run's image work.
void BM_LoadAndCommit(benchmark::State& state) {
  ImageFolder folder;
  for (auto _ : state) {
    load_persistent_machine(ImageLock::kExclusive);
    commit_persistent_machine();
  }
}
BENCHMARK(BM_LoadAndCommit)->Unit(benchmark::kMillisecond);

// Load under the shared lock: one drvstat run's image work.
void BM_LoadShared(benchmark::State& state) {
  ImageFolder folder;
  load_persistent_machine(ImageLock::kExclusive);
  commit_persistent_machine();
  for (auto _ : state) load_persistent_machine(ImageLock::kShared);
}
BENCHMARK(BM_LoadShared)->Unit(benchmark::kMillisecond);

}  // namespace
