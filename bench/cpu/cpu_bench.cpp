// Instructions per second of the interpreter on a mixed integer loop, beside
// the same loop compiled for the host, and the ratio of the two.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dosrt/cpu/cpu.h"

namespace {

constexpr uint16_t kCodeSeg = 0x1000, kDataSeg = 0x2000, kStackSeg = 0x3000;
constexpr uint16_t kIterations = 0xFFFF;
constexpr uint64_t kInstructionsPerIteration = 10;
constexpr int kDataWords = 128;  // SI stays within the first 256 bytes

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

// The registers and the data words at the end of the loop.
struct LoopResult {
  uint16_t ax, bx, cx, dx, si, di;
  uint16_t data[kDataWords];
  friend bool operator==(const LoopResult&, const LoopResult&) = default;
};

// The loop in C++, instruction for instruction; the AND before the ADC clears
// the carry, so the ADC adds nothing more.
LoopResult native_loop() {
  LoopResult r{};
  uint16_t ax = 1, bx = 3, cx = kIterations, dx = 0, si = 0, di = 0;
  do {
    ax = uint16_t(ax + bx);
    bx = uint16_t(bx ^ ax);
    ax = uint16_t(ax << 1);
    r.data[si / 2] = ax;
    si = uint16_t(si + 2);
    si &= 0xFE;
    dx = uint16_t(dx + r.data[si / 2]);
    di = dx;
    benchmark::DoNotOptimize(di);
  } while (--cx != 0);
  r.ax = ax, r.bx = bx, r.cx = cx, r.dx = dx, r.si = si, r.di = di;
  return r;
}

// Runs the loop once on a fresh CPU over zeroed data.
LoopResult interpreted_loop(dosrt::base::Memory& mem, uint64_t& executed) {
  uint8_t* data = mem.raw() + dosrt::base::linear(kDataSeg, 0);
  std::memset(data, 0, 2 * kDataWords);
  dosrt::base::Regs r;
  r.cs = kCodeSeg;
  r.ds = r.es = kDataSeg;
  r.ss = kStackSeg;
  r.sp = 0xFFFE;
  r.ax = 1;
  r.bx = 3;
  r.cx = kIterations;
  dosrt::cpu::Cpu cpu(mem, {});
  cpu.set_regs(r);
  cpu.run(~uint64_t(0));
  executed = cpu.executed();
  const dosrt::base::Regs end = cpu.regs();
  LoopResult result{end.ax, end.bx, end.cx, end.dx, end.si, end.di, {}};
  for (int i = 0; i < kDataWords; ++i) result.data[i] = uint16_t(data[2 * i] | (data[2 * i + 1] << 8));
  return result;
}

void interpreted(benchmark::State& state) {
  auto mem = std::make_unique<dosrt::base::Memory>();
  std::memcpy(mem->raw() + dosrt::base::linear(kCodeSeg, 0), kLoop.data(), kLoop.size());
  const LoopResult expected = native_loop();
  uint64_t instructions = 0;
  for (auto _ : state) {
    uint64_t executed = 0;
    const LoopResult got = interpreted_loop(*mem, executed);
    if (executed != kIterations * kInstructionsPerIteration + 1 || !(got == expected)) {
      state.SkipWithError("the loop did not run as written");
      break;
    }
    instructions += executed;
  }
  state.counters["instr/s"] = benchmark::Counter(double(instructions), benchmark::Counter::kIsRate);
}

void native(benchmark::State& state) {
  uint64_t instructions = 0;
  for (auto _ : state) {
    LoopResult r = native_loop();
    benchmark::DoNotOptimize(r);
    instructions += uint64_t(kIterations) * kInstructionsPerIteration;
  }
  state.counters["instr/s"] = benchmark::Counter(double(instructions), benchmark::Counter::kIsRate);
}

BENCHMARK(interpreted)->Name("mixed_loop/interpreted")->Unit(benchmark::kMillisecond);
BENCHMARK(native)->Name("mixed_loop/native")->Unit(benchmark::kMillisecond);

// Reports as the console does and keeps every repetition's rate, to print
// min/median/max of both rates and of their ratio, repetition by repetition.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto it = run.counters.find("instr/s");
      if (it != run.counters.end() && run.run_type == Run::RT_Iteration)
        rates_[run.run_name.function_name].push_back(it->second);
    }
  }
  void print_summary() const {
    auto interp = rates_.find("mixed_loop/interpreted"), host = rates_.find("mixed_loop/native");
    if (interp == rates_.end() || host == rates_.end()) return;
    const size_t n = std::min(interp->second.size(), host->second.size());
    std::vector<double> ratios;
    for (size_t i = 0; i < n; ++i)
      if (interp->second[i] > 0) ratios.push_back(host->second[i] / interp->second[i]);
    if (ratios.empty()) return;
    std::printf("%zu repetitions, min/median/max:\n", n);
    std::printf("  interpreted  %s M instructions/s\n", spread(interp->second, 1e-6, "%.1f").c_str());
    std::printf("  native       %s M instructions/s\n", spread(host->second, 1e-6, "%.1f").c_str());
    std::printf("  ratio native/interpreted  %s\n", spread(ratios, 1, "%.1f").c_str());
  }

 private:
  static std::string spread(std::vector<double> v, double scale, const char* format) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    char text[128];
    const std::string f = std::string(format) + "/" + format + "/" + format;
    std::snprintf(text, sizeof text, f.c_str(), v.front() * scale, median * scale, v.back() * scale);
    return text;
  }
  std::map<std::string, std::vector<double>> rates_;
};

// Keeps the process on the CPU it started on, unless BENCH_CPU_FLOAT is set:
// a move to another CPU costs the interpreter its warm caches and branch
// history, and on a shared machine the moves, not the code, decide the
// figures.  Prints which CPU it runs on.
void stay_on_this_cpu() {
  if (std::getenv("BENCH_CPU_FLOAT") != nullptr) return;
  const int here = sched_getcpu();
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(here, &one);
  if (here < 0 || sched_setaffinity(0, sizeof one, &one) != 0) {
    std::fprintf(stderr, "bench_cpu: could not stay on one CPU; the figures may wander\n");
    return;
  }
  std::fprintf(stderr, "bench_cpu: running on CPU %d only\n", here);
}

}  // namespace

int main(int argc, char** argv) {
#ifndef NDEBUG
  std::fprintf(stderr, "bench_cpu: built without the Release flags, so its figures say little\n");
#endif
  // Interleaved repetitions unless told otherwise, so that the machine's
  // drift is billed to both loops.
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=21", interleave = "--benchmark_enable_random_interleaving=true";
  bool given = false;
  for (int i = 1; i < argc; ++i) given |= std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
  if (!given) {
    args.push_back(repetitions.data());
    args.push_back(interleave.data());
  }
  stay_on_this_cpu();
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_summary();
  benchmark::Shutdown();
  return 0;
}
