// The memory control chain: one control block (MCB) in the paragraph before
// every DOS memory block, "M" for a block that has a successor, "Z" for the last.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace dosrt::machine {

namespace mcb {

#pragma pack(push, 1)
struct Layout {
  uint8_t mark;      // 'M' or 'Z'
  uint16_t owner;    // owner PSP segment, 0 when free
  uint16_t size;     // size of the block in paragraphs
  uint8_t unused[3];
  char name[8];      // the owner program's name, NUL-padded
};
#pragma pack(pop)

inline constexpr uint16_t kMark = offsetof(Layout, mark);
inline constexpr uint16_t kOwner = offsetof(Layout, owner);
inline constexpr uint16_t kSize = offsetof(Layout, size);
inline constexpr uint16_t kName = offsetof(Layout, name);
inline constexpr uint16_t kNameLength = sizeof(Layout::name);
inline constexpr uint16_t kHeaderSize = sizeof(Layout);  // one paragraph
static_assert(kOwner == 0x01 && kSize == 0x03 && kName == 0x08 && kHeaderSize == 16);

inline constexpr uint8_t kMarkMiddle = 'M';
inline constexpr uint8_t kMarkLast = 'Z';
inline constexpr uint16_t kFree = 0;
}  // namespace mcb

// A typed view of the memory control block at segment `seg` of memory().
struct Mcb {
  uint16_t seg;

  uint8_t mark() const;
  void set_mark(uint8_t m) const;
  uint16_t owner() const;
  void set_owner(uint16_t o) const;
  uint16_t size() const;
  void set_size(uint16_t paragraphs) const;
  // The name bytes up to the first NUL.
  std::string name() const;
  // Writes up to 8 bytes of `name`, padding with NUL.
  void set_name(const std::string& name) const;

  bool is_last() const { return mark() == mcb::kMarkLast; }
  bool is_free() const { return owner() == mcb::kFree; }
  // The segment of the block this control block describes.
  uint16_t block() const { return uint16_t(seg + 1); }
  // Where the next control block would be (one past the end of the block).
  uint32_t next_seg() const { return uint32_t(seg) + 1 + size(); }
  Mcb next() const { return Mcb{uint16_t(next_seg())}; }
  // Makes this a control block with the given fields and an empty name.
  void init(uint8_t m, uint16_t o, uint16_t paragraphs) const;
};

// The chain's bounds as the runtime's variables hold them.
uint16_t first_mcb_seg();
uint16_t memory_top_seg();

// Why a chain cannot be walked; kOk when it is sound.
enum class ChainFault { kOk, kBadMark, kPastTop, kShortOfTop };

// A sound chain starts at the first control block, has "M" or "Z" at every
// step, never reaches past the top of memory, and its "Z" block ends exactly
// at the top.  On a fault *where is the segment of the control block at fault.
ChainFault check_chain(uint16_t* where = nullptr);
// A readable description of a fault at segment `where`.
std::string describe_chain_fault(ChainFault fault, uint16_t where);

// Calls visit(mcb) for each block of a sound chain, first to last, and stops
// early when visit returns false.  Returns the chain's fault: a broken chain
// is walked only up to the block at fault, never past it.
template <typename Visit>
ChainFault walk_chain(Visit visit, uint16_t* where = nullptr);

// Joins every run of adjacent free blocks into one block.  The chain must be sound.
void merge_free_blocks();

// The control block of the block at `block_seg`, when it is one of the chain's.
bool find_block(uint16_t block_seg, Mcb* out);

// The largest free block in paragraphs.  The chain must be sound.
uint16_t largest_free_block();

// ---- template definition ----

// What is wrong with the control block m as one step of the chain.
ChainFault step_fault(Mcb m);

template <typename Visit>
ChainFault walk_chain(Visit visit, uint16_t* where) {
  Mcb m{first_mcb_seg()};
  for (;;) {
    ChainFault fault = step_fault(m);
    if (fault != ChainFault::kOk) {
      if (where) *where = m.seg;
      return fault;
    }
    if (!visit(m)) return ChainFault::kOk;
    if (m.is_last()) return ChainFault::kOk;
    m = m.next();
  }
}

}  // namespace dosrt::machine
