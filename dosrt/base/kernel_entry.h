// How clients know the resident kernel: its interrupt 50h entry starts with
// a short jump over the signature "QORkernel".
#pragma once
#include <cstddef>
#include <cstdint>

#include "dosrt/base/memory.h"

namespace dosrt::base {

inline constexpr uint8_t kKernelVector = 0x50;
inline constexpr char kKernelSignature[9] = {'Q', 'O', 'R', 'k', 'e', 'r', 'n', 'e', 'l'};

#pragma pack(push, 1)
struct KernelEntryLayout {
  uint8_t jump[2];                          // EB nn: JMP short over the signature
  char signature[sizeof kKernelSignature];  // no NUL
};
#pragma pack(pop)

inline constexpr uint16_t kKernelSignatureAt = offsetof(KernelEntryLayout, signature);
static_assert(kKernelSignatureAt == 2 && sizeof(KernelEntryLayout) == 11);

// True when the 9 bytes from 2 bytes after entry (within its segment) are
// the signature, byte for byte.
bool has_kernel_signature(FarPtr entry);

}  // namespace dosrt::base
