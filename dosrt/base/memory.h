// The machine's 1 MiB of real-mode memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace dosrt::base {

inline constexpr uint32_t kMemorySize = 0x100000;
inline constexpr uint32_t kAddressMask = kMemorySize - 1;

// Real-mode address: segment * 16 + offset, wrapping at 1 MiB.
constexpr uint32_t linear(uint16_t seg, uint16_t off) {
  return ((uint32_t(seg) << 4) + off) & kAddressMask;
}

// A far pointer as DOS programs hand them around; segment 0 offset 0 is null.
struct FarPtr {
  uint16_t off = 0;
  uint16_t seg = 0;
  constexpr bool is_null() const { return seg == 0 && off == 0; }
  constexpr uint32_t addr() const { return linear(seg, off); }
  constexpr FarPtr operator+(uint16_t n) const { return {uint16_t(off + n), seg}; }
  friend constexpr bool operator==(FarPtr, FarPtr) = default;
};

inline constexpr FarPtr kNullPtr{};

// Every access is masked to the 1 MiB, so no guest value reaches outside it.
// Word accesses through seg:off wrap within their segment as the processor does.
//
// A Memory is made with new only: it lives in an anonymous mapping of its own,
// so it starts as zero pages that cost nothing until they are touched, and a
// run that touches a few pages of the 1 MiB pays for those few.
class Memory {
 public:
  Memory() {}  // the mapping is zero already: nothing to clear
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  uint8_t read8(uint32_t a) const { return bytes_[a & kAddressMask]; }
  void write8(uint32_t a, uint8_t v) { bytes_[a & kAddressMask] = v; }
  uint16_t read16(uint32_t a) const { return uint16_t(read8(a) | (read8(a + 1) << 8)); }
  void write16(uint32_t a, uint16_t v) { write8(a, uint8_t(v)); write8(a + 1, uint8_t(v >> 8)); }

  uint8_t read8(uint16_t seg, uint16_t off) const { return read8(linear(seg, off)); }
  void write8(uint16_t seg, uint16_t off, uint8_t v) { write8(linear(seg, off), v); }
  uint16_t read16(uint16_t seg, uint16_t off) const {
    return uint16_t(read8(seg, off) | (read8(seg, uint16_t(off + 1)) << 8));
  }
  void write16(uint16_t seg, uint16_t off, uint16_t v) {
    write8(seg, off, uint8_t(v));
    write8(seg, uint16_t(off + 1), uint8_t(v >> 8));
  }
  uint32_t read32(uint16_t seg, uint16_t off) const {
    return read16(seg, off) | (uint32_t(read16(seg, uint16_t(off + 2))) << 16);
  }
  void write32(uint16_t seg, uint16_t off, uint32_t v) {
    write16(seg, off, uint16_t(v));
    write16(seg, uint16_t(off + 2), uint16_t(v >> 16));
  }
  FarPtr read_far(uint16_t seg, uint16_t off) const {
    return {read16(seg, off), read16(seg, uint16_t(off + 2))};
  }
  void write_far(uint16_t seg, uint16_t off, FarPtr p) {
    write16(seg, off, p.off);
    write16(seg, uint16_t(off + 2), p.seg);
  }

  // Bulk copies between guest and host; every byte address wraps at 1 MiB.
  void read(FarPtr src, void* dst, size_t n) const;
  void write(FarPtr dst, const void* src, size_t n);
  void fill(FarPtr dst, uint8_t value, size_t n);
  // The bytes at p up to (not including) the first NUL, at most max of them.
  std::string read_string(FarPtr p, size_t max = 0xFFFF) const;
  // Writes s and a terminating NUL.
  void write_string(FarPtr p, const std::string& s);

  // A contiguous host view of n bytes at linear address a, or nullptr when the
  // run would cross the end of memory.  For bulk transfers only.
  uint8_t* span(uint32_t a, size_t n) { return a <= kMemorySize && n <= kMemorySize - a ? bytes_ + a : nullptr; }
  const uint8_t* span(uint32_t a, size_t n) const {
    return a <= kMemorySize && n <= kMemorySize - a ? bytes_ + a : nullptr;
  }

  uint8_t* raw() { return bytes_; }
  const uint8_t* raw() const { return bytes_; }
  // All zero again; the pages go back to the system until they are touched.
  void clear();

 private:
  uint8_t bytes_[kMemorySize];
};

// The one machine's memory of this process.
Memory& memory();

}  // namespace dosrt::base
