#include "dosrt/base/memory.h"

#include <sys/mman.h>

#include <cstring>
#include <new>

namespace dosrt::base {

void Memory::read(FarPtr src, void* dst, size_t n) const {
  auto* out = static_cast<uint8_t*>(dst);
  uint32_t a = src.addr();
  for (size_t i = 0; i < n; ++i) out[i] = read8(a + uint32_t(i));
}

void Memory::write(FarPtr dst, const void* src, size_t n) {
  auto* in = static_cast<const uint8_t*>(src);
  uint32_t a = dst.addr();
  if (n == 0) return;  // src may then be null, which memcpy must never see
  if (uint8_t* p = span(a, n)) {
    std::memcpy(p, in, n);
    return;
  }
  for (size_t i = 0; i < n; ++i) write8(a + uint32_t(i), in[i]);
}

void Memory::fill(FarPtr dst, uint8_t value, size_t n) {
  uint32_t a = dst.addr();
  for (size_t i = 0; i < n; ++i) write8(a + uint32_t(i), value);
}

std::string Memory::read_string(FarPtr p, size_t max) const {
  std::string s;
  uint32_t a = p.addr();
  for (size_t i = 0; i < max; ++i) {
    uint8_t c = read8(a + uint32_t(i));
    if (c == 0) break;
    s.push_back(char(c));
  }
  return s;
}

void Memory::write_string(FarPtr p, const std::string& s) {
  write(p, s.data(), s.size());
  write8(p.addr() + uint32_t(s.size()), 0);
}

void* Memory::operator new(size_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void Memory::operator delete(void* p, size_t size) { munmap(p, size); }

void Memory::clear() {
  // Dropping the pages of a private anonymous mapping gives zero pages back.
  if (madvise(bytes_, sizeof bytes_, MADV_DONTNEED) != 0) std::memset(bytes_, 0, sizeof bytes_);
}

Memory& memory() {
  static Memory* mem = new Memory();
  return *mem;
}

}  // namespace dosrt::base
