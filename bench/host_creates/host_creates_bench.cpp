// Creating many new files in one folder through the DOS services: each create
// looks for the name in another case, so the time per file must not grow with
// the number of files already there.
// Run by hand:  <build>/bench/host_creates_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dosrt/dos/handles.h"
#include "dosrt/host/boundary.h"

namespace {

namespace fs = std::filesystem;

fs::path fresh_folder() {
  std::string tmpl = (fs::temp_directory_path() / "host-creates-bench-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

void CreateInOneFolder(benchmark::State& state) {
  ::setenv("DOSRT_CODEPAGE", "932", 1);
  dosrt::host::init_boundary();
  const int files = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    fs::path dir = fresh_folder();
    state.ResumeTiming();
    for (int i = 0; i < files; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "song%d.mmd", i + 1);
      std::string path = (dir / name).string();
      uint16_t handle;
      if (dosrt::dos::create(path.c_str(), 0, &handle) != dosrt::dos::kOk) std::abort();
      dosrt::dos::close(handle);
    }
    state.PauseTiming();
    fs::remove_all(dir);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * files);
}

BENCHMARK(CreateInOneFolder)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
