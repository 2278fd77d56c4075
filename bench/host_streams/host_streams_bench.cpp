// Copying a file through the DOS streams against copying it with the host's
// read and write, block by block, in the same run; and DOS text (lines of
// about forty bytes, each ended by CR LF) through text streams, which drop
// the carriage returns on reading and write them back.
// Run by hand:  <build>/bench/host_streams_bench
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dosrt/dos/handles.h"
#include "dosrt/dos/streams.h"
#include "dosrt/host/boundary.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kFileBytes = size_t(64) << 20;

// A scratch folder with one source file, made once.
const fs::path& scratch() {
  static fs::path dir = [] {
    std::string tmpl = (fs::temp_directory_path() / "host-streams-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    fs::path d = tmpl;
    std::vector<char> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i) block[i] = char(i * 131);
    int fd = ::open((d / "source.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (size_t done = 0; done < kFileBytes; done += block.size())
      if (::write(fd, block.data(), block.size()) < 0) std::abort();
    ::close(fd);
    std::string text;
    for (int line = 0; text.size() < kFileBytes; ++line)
      text += std::string(size_t(30 + line % 20), char('a' + line % 26)) + "\r\n";
    fd = ::open((d / "source.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::write(fd, text.data(), text.size()) != ssize_t(text.size())) std::abort();
    ::close(fd);
    ::setenv("DOSRT_CODEPAGE", "932", 1);
    dosrt::host::init_boundary();
    std::atexit([] { fs::remove_all(scratch()); });
    return d;
  }();
  return dir;
}

// The source through streams of the given mode ("b" or "t") in blocks of
// state.range(0) bytes.
void copy_through_streams(benchmark::State& state, const char* source, const char* mode) {
  const size_t block = size_t(state.range(0));
  std::vector<char> buffer(block);
  std::string from = (scratch() / source).string(), to = (scratch() / "stream.out").string();
  const std::string read_mode = std::string("r") + mode, write_mode = std::string("w") + mode;
  for (auto _ : state) {
    dosrt::dos::File* in = dosrt::dos::file_open(from.c_str(), read_mode.c_str());
    dosrt::dos::File* out = dosrt::dos::file_open(to.c_str(), write_mode.c_str());
    size_t got;
    while ((got = dosrt::dos::file_read(buffer.data(), 1, block, in)) > 0) dosrt::dos::file_write(buffer.data(), 1, got, out);
    dosrt::dos::file_close(in);
    dosrt::dos::file_close(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(from)));
}

void StreamCopy(benchmark::State& state) { copy_through_streams(state, "source.bin", "b"); }
void TextStreamCopy(benchmark::State& state) { copy_through_streams(state, "source.txt", "t"); }

void HostCopy(benchmark::State& state) {
  const size_t block = size_t(state.range(0));
  std::vector<char> buffer(block);
  std::string from = (scratch() / "source.bin").string(), to = (scratch() / "host.bin").string();
  for (auto _ : state) {
    int in = ::open(from.c_str(), O_RDONLY);
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ssize_t got;
    while ((got = ::read(in, buffer.data(), block)) > 0)
      if (::write(out, buffer.data(), size_t(got)) != got) std::abort();
    ::close(in);
    ::close(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
}

// Small blocks go through the stream's buffer; large ones straight through.
BENCHMARK(StreamCopy)->Arg(512)->Arg(32768)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(HostCopy)->Arg(512)->Arg(32768)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(TextStreamCopy)->Arg(512)->Arg(32768)->Unit(benchmark::kMillisecond);

}  // namespace
