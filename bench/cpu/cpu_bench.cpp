// Instructions per second of the interpreter on a mixed integer loop, beside
// the same loop compiled for the host, and the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dosrt/cpu/cpu.h"

namespace {

constexpr uint16_t kCodeSeg = 0x1000, kDataSeg = 0x2000, kStackSeg = 0x3000;
constexpr uint16_t kIterations = 0xFFFF;
constexpr uint64_t kInstructionsPerIteration = 10;

// The loop, ten instructions a turn:
//   top: add ax, bx / xor bx, ax / shl ax, 1 / mov [si], ax / add si, 2 /
//        and si, 00FEh / adc dx, [si] / mov di, dx / dec cx / jnz top
// then a halt.
const std::vector<uint8_t> kLoop = {
    0x01, 0xD8,              // add ax, bx
    0x31, 0xC3,              // xor bx, ax
    0xD1, 0xE0,              // shl ax, 1
    0x89, 0x04,              // mov [si], ax
    0x83, 0xC6, 0x02,        // add si, 2
    0x81, 0xE6, 0xFE, 0x00,  // and si, 00FEh
    0x13, 0x14,              // adc dx, [si]
    0x89, 0xD7,              // mov di, dx
    0x49,                    // dec cx
    0x75, 0xEA,              // jnz top
    0xF4,                    // hlt
};

void interpreted(benchmark::State& state) {
  auto mem = std::make_unique<dosrt::Memory>();
  mem->write({0, kCodeSeg}, kLoop.data(), kLoop.size());
  uint64_t instructions = 0;
  for (auto _ : state) {
    dosrt::Regs r;
    r.cs = kCodeSeg;
    r.ds = r.es = kDataSeg;
    r.ss = kStackSeg;
    r.sp = 0xFFFE;
    r.ax = 1;
    r.bx = 3;
    r.cx = kIterations;
    dosrt::cpu::Cpu cpu(*mem, {});
    cpu.set_regs(r);
    cpu.run(~uint64_t(0));
    if (cpu.executed() != kIterations * kInstructionsPerIteration + 1) {
      state.SkipWithError("the loop did not run as written");
      break;
    }
    instructions += cpu.executed();
    benchmark::DoNotOptimize(cpu.regs().dx);
  }
  state.counters["instr/s"] = benchmark::Counter(double(instructions), benchmark::Counter::kIsRate);
}

void native(benchmark::State& state) {
  uint16_t data[128] = {};
  uint64_t instructions = 0;
  for (auto _ : state) {
    uint16_t ax = 1, bx = 3, dx = 0, si = 0, di = 0;
    unsigned carry = 0;
    for (uint16_t cx = kIterations; cx != 0; --cx) {
      ax = uint16_t(ax + bx);
      bx = uint16_t(bx ^ ax);
      ax = uint16_t(ax << 1);
      data[si / 2] = ax;
      si = uint16_t((si + 2) & 0xFE);
      uint32_t sum = uint32_t(dx) + data[si / 2] + carry;
      carry = sum >> 16;
      dx = uint16_t(sum);
      di = dx;
      benchmark::DoNotOptimize(di);
    }
    benchmark::DoNotOptimize(dx);
    instructions += uint64_t(kIterations) * kInstructionsPerIteration;
  }
  state.counters["instr/s"] = benchmark::Counter(double(instructions), benchmark::Counter::kIsRate);
}

BENCHMARK(interpreted)->Name("mixed_loop/interpreted")->Unit(benchmark::kMillisecond);
BENCHMARK(native)->Name("mixed_loop/native")->Unit(benchmark::kMillisecond);

// Reports as the console does and remembers each rate for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto it = run.counters.find("instr/s");
      if (it != run.counters.end() && run.run_type == Run::RT_Iteration) rates_[run.benchmark_name()] = it->second;
    }
  }
  void print_ratio() const {
    auto interp = rates_.find("mixed_loop/interpreted"), host = rates_.find("mixed_loop/native");
    if (interp == rates_.end() || host == rates_.end() || interp->second <= 0) return;
    std::printf("interpreted: %.1f M instructions/s, native: %.1f M instructions/s, ratio native/interpreted: %.1f\n",
                interp->second / 1e6, host->second / 1e6, host->second / interp->second);
  }

 private:
  std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratio();
  benchmark::Shutdown();
  return 0;
}
