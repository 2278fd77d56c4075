// What the machine costs a run: booting, starting and ending a process, the
// DOS memory calls, guest code on the virtual clock, and loading and
// committing the persistent image.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dosrt/base/memory.h"
#include "dosrt/dos/memory_services.h"
#include "dosrt/dos/process.h"
#include "dosrt/machine/execute.h"
#include "dosrt/machine/image.h"

namespace {

using namespace dosrt;

void BM_BootAndProcess(benchmark::State& state) {
  for (auto _ : state) {
    machine::boot_machine();
    uint16_t psp = dos::create_process("BENCH", {"BENCH", "a", "b"}, {"PATH=C:\\", "TMP=/tmp"});
    dos::end_process(psp);
  }
}
BENCHMARK(BM_BootAndProcess);

// A program's worth of allocations on a chain of 64 blocks.
void BM_AllocateAndFree(benchmark::State& state) {
  machine::boot_machine();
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

// Guest code through the machine's run loop with the timer ticking into the
// BIOS's handler (IF set), in instructions per second: beside bench_cpu's
// figure for the CPU alone, what the virtual clock costs.
void BM_GuestLoopWithTimerTicking(benchmark::State& state) {
  machine::boot_machine();
  uint16_t seg = 0;
  dos::allocate(0x100, &seg, nullptr);
  // mov dx, 10h; l: mov cx, 0; m: add ax, bx; xor bx, ax; loop m; dec dx;
  // jnz l; retf -- 3 instructions a turn, 16 x 65536 turns
  const uint8_t code[] = {0xBA, 0x10, 0x00, 0xB9, 0x00, 0x00, 0x01, 0xD8, 0x31, 0xC3,
                          0xE2, 0xFA, 0x4A, 0x75, 0xF4, 0xCB};
  base::memory().write(base::FarPtr{0, seg}, code, sizeof code);
  constexpr uint64_t kInstructions = 16ull * 65536 * 3;
  for (auto _ : state) {
    base::Regs regs;
    regs.ss = seg;
    regs.sp = 0x0FFE;
    regs.ds = regs.es = seg;
    regs.flags = 0xF202;
    machine::far_call(base::FarPtr{0, seg}, regs);
    benchmark::DoNotOptimize(regs.ax);
  }
  state.counters["instr/s"] = benchmark::Counter(double(kInstructions), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GuestLoopWithTimerTicking)->Unit(benchmark::kMillisecond);

class ImageFolder {
 public:
  ImageFolder() : dir_(std::filesystem::temp_directory_path() / ("machine-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir_);
    setenv("DOSRT_MACHINE", (dir_ / "machine").c_str(), 1);
  }
  ~ImageFolder() {
    machine::release_persistent_machine();
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_;
};

// Load under the exclusive lock and commit: one drvload run's image work.
void BM_LoadAndCommit(benchmark::State& state) {
  ImageFolder folder;
  for (auto _ : state) {
    machine::load_persistent_machine(machine::ImageLock::kExclusive);
    machine::commit_persistent_machine();
  }
}
BENCHMARK(BM_LoadAndCommit)->Unit(benchmark::kMillisecond);

// Load under the shared lock: one drvstat run's image work.
void BM_LoadShared(benchmark::State& state) {
  ImageFolder folder;
  machine::load_persistent_machine(machine::ImageLock::kExclusive);
  machine::commit_persistent_machine();
  for (auto _ : state) machine::load_persistent_machine(machine::ImageLock::kShared);
}
BENCHMARK(BM_LoadShared)->Unit(benchmark::kMillisecond);

}  // namespace
