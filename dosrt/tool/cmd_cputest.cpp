// dosrt cputest DIR: runs the single-instruction conformance vectors of a
// folder (one gzip text file per instruction form) through the CPU.
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dosrt/cpu/cpu.h"
#include "dosrt/host/native_files.h"
#include "dosrt/tool/commands.h"

namespace dosrt::tool {

namespace {

using Bytes = std::vector<std::pair<uint32_t, uint8_t>>;

struct Vector {
  std::string suite;  // the processor the vector was captured on: 8086 or 286
  std::string form;
  std::string index;
  uint16_t initial[14] = {};
  uint16_t final[14] = {};
  Bytes initial_memory;
  Bytes final_memory;
  uint16_t flags_mask = 0xFFFF;
  bool interrupted = false;  // the instruction raised an interrupt
};

// Register order of the "i" and "f" lines.
constexpr const char* kRegNames[14] = {"ax", "bx", "cx", "dx", "cs", "ss", "ds",
                                       "es", "sp", "bp", "si", "di", "ip", "flags"};
constexpr int kFlagsIndex = 13;

base::Regs to_regs(const uint16_t v[14]) {
  base::Regs r;
  r.ax = v[0]; r.bx = v[1]; r.cx = v[2]; r.dx = v[3]; r.cs = v[4]; r.ss = v[5]; r.ds = v[6];
  r.es = v[7]; r.sp = v[8]; r.bp = v[9]; r.si = v[10]; r.di = v[11]; r.ip = v[12]; r.flags = v[13];
  return r;
}

void from_regs(const base::Regs& r, uint16_t v[14]) {
  const uint16_t all[14] = {r.ax, r.bx, r.cx, r.dx, r.cs, r.ss, r.ds, r.es, r.sp, r.bp, r.si, r.di, r.ip, r.flags};
  std::copy(all, all + 14, v);
}

bool parse_hex(const std::string& s, uint32_t* out) {
  if (s.empty() || s.size() > 8) return false;
  char* end = nullptr;
  unsigned long v = std::strtoul(s.c_str(), &end, 16);
  if (*end) return false;
  *out = uint32_t(v);
  return true;
}

bool parse_regs(std::istringstream& in, uint16_t out[14]) {
  for (int i = 0; i < 14; ++i) {
    std::string w;
    uint32_t v;
    if (!(in >> w) || !parse_hex(w, &v) || v > 0xFFFF) return false;
    out[i] = uint16_t(v);
  }
  return true;
}

bool parse_bytes(std::istringstream& in, Bytes& out) {
  std::string w;
  while (in >> w) {
    size_t eq = w.find('=');
    uint32_t a, b;
    if (eq == std::string::npos || !parse_hex(w.substr(0, eq), &a) || !parse_hex(w.substr(eq + 1), &b) ||
        a >= base::kMemorySize || b > 0xFF)
      return false;
    out.emplace_back(a, uint8_t(b));
  }
  return true;
}

// One line of a vector; false when it is malformed.
bool parse_line(const std::string& line, Vector& v) {
  std::istringstream in(line);
  std::string tag;
  in >> tag;
  if (tag == "t") {
    return bool(in >> v.suite >> v.form >> v.index);
  }
  if (tag == "b") return true;  // the bytes are in the memory lines too
  if (tag == "i") return parse_regs(in, v.initial);
  if (tag == "f") return parse_regs(in, v.final);
  if (tag == "im") return parse_bytes(in, v.initial_memory);
  if (tag == "fm") return parse_bytes(in, v.final_memory);
  if (tag == "k") {
    std::string w;
    uint32_t k;
    if (!(in >> w) || !parse_hex(w, &k) || k > 0xFFFF) return false;
    v.flags_mask = uint16_t(k);
    return true;
  }
  if (tag == "x") {
    std::string n;
    v.interrupted = true;
    return bool(in >> n);
  }
  return false;
}

char hex_digit(unsigned v) { return "0123456789abcdef"[v & 15]; }

std::string hex(uint32_t v, int digits) {
  std::string s(size_t(digits), '0');
  for (int i = digits - 1; i >= 0; --i, v >>= 4) s[size_t(i)] = hex_digit(v);
  return s;
}

// Runs one vector; returns what differed, empty when it passed.
std::string run_vector(base::Memory& mem, const Vector& v) {
  mem.clear();
  for (auto [a, b] : v.initial_memory) mem.write8(a, b);
  cpu::Cpu cpu(mem, cpu::Hooks{});
  // The 80286 raises interrupt 0Dh where the 80186 wraps a word at offset
  // FFFFh; its captures are checked against that behaviour.
  cpu.set_segment_overrun(v.suite == "286");
  cpu.set_regs(to_regs(v.initial));
  cpu.run(1);
  uint16_t got[14];
  from_regs(cpu.regs(), got);

  std::string diff;
  for (int i = 0; i < 14; ++i) {
    uint16_t mask = i == kFlagsIndex ? v.flags_mask : 0xFFFF;
    if ((got[i] & mask) != (v.final[i] & mask))
      diff += std::string(" ") + kRegNames[i] + "=" + hex(got[i], 4) + " expected " + hex(v.final[i], 4);
  }
  // The FLAGS word an interrupt pushed sits above the return address on the
  // final stack (the "x" address of a capture is off by one for an odd SP).
  const uint16_t ss = v.final[5], sp = v.final[8];
  const uint32_t flags_lo = base::linear(ss, uint16_t(sp + 4)), flags_hi = base::linear(ss, uint16_t(sp + 5));
  for (auto [a, b] : v.final_memory) {
    uint8_t mask = 0xFF;
    if (v.interrupted && a == flags_lo) mask = uint8_t(v.flags_mask);
    if (v.interrupted && a == flags_hi) mask = uint8_t(v.flags_mask >> 8);
    if ((mem.read8(a) & mask) != (b & mask))
      diff += " [" + hex(a, 5) + "]=" + hex(mem.read8(a), 2) + " expected " + hex(b, 2);
  }
  return diff;
}

struct Tally {
  long passed = 0, failed = 0;
};

void finish_vector(base::Memory& mem, const Vector& v, Tally& tally) {
  std::string diff = run_vector(mem, v);
  if (diff.empty()) {
    ++tally.passed;
    return;
  }
  ++tally.failed;
  std::printf("%s %s:%s\n", v.form.c_str(), v.index.c_str(), diff.c_str());
}

// The whole decompressed text of a file; false when it cannot be read.
bool read_gzip(const std::string& path, std::string& text) {
  int fd;
  if (host::open_for_reading(path, &fd) != 0) return false;
  gzFile f = gzdopen(fd, "rb");
  if (!f) {
    ::close(fd);
    return false;
  }
  char buf[1 << 16];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
  int err = Z_OK;
  gzerror(f, &err);
  gzclose(f);
  return n == 0 && (err == Z_OK || err == Z_STREAM_END);
}

// Runs every vector of one file.  A file that cannot be read or parsed counts
// as one failure.
void run_file(const std::string& folder, const std::string& name, base::Memory& mem, Tally& tally) {
  const std::string path = folder + "/" + name;
  std::string text;
  if (!read_gzip(path, text)) {
    std::printf("%s: cannot read the gzip data\n", name.c_str());
    ++tally.failed;
    return;
  }
  Vector v;
  bool open = false;
  long line_no = 0;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      if (open) finish_vector(mem, v, tally);
      v = Vector{};
      open = false;
    } else if (parse_line(line, v)) {
      open = true;
    } else {
      std::printf("%s: line %ld is malformed\n", name.c_str(), line_no);
      ++tally.failed;
      return;
    }
  }
  if (open) finish_vector(mem, v, tally);
}

}  // namespace

int cmd_cputest(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dosrt cputest DIR\n");
    return 2;
  }
  std::vector<std::string> names;
  if (int err = host::regular_files(argv[1], &names)) {
    std::fprintf(stderr, "dosrt: cannot read %s: %s\n", argv[1], std::strerror(err));
    return 2;
  }
  std::erase_if(names, [](const std::string& name) { return name.size() <= 7 || !name.ends_with(".txt.gz"); });
  std::sort(names.begin(), names.end());
  auto mem = std::make_unique<base::Memory>();
  Tally tally;
  for (const std::string& name : names) run_file(argv[1], name, *mem, tally);
  std::printf("%ld passed, %ld failed\n", tally.passed, tally.failed);
  return tally.failed == 0 && tally.passed > 0 ? 0 : 1;
}

}  // namespace dosrt::tool
