// FZ decompression: literal bytes, and escape tokens that either stand for the
// escape byte itself or copy a run from the last 256 bytes of output.
#include "dosrt/base/memory.h"
#include "kernel/qorvzn10.h"

namespace qorvzn10 {

namespace {
inline constexpr uint32_t kOutputLimit = 65510;
}  // namespace

int fz_decompress(FarPtr output, dosrt::dos::File* in, uint16_t packed_size, uint32_t room) {
  namespace dos = dosrt::dos;
  dosrt::base::Memory& m = dosrt::base::memory();
  uint32_t produced = 0;
  auto put = [&](uint32_t at, uint8_t b) { m.write8(output.seg, uint16_t(output.off + at), b); };
  // Appends one byte; false when it would pass the room.
  auto append = [&](int b) {
    if (produced >= room) return false;
    put(produced++, uint8_t(b));
    return true;
  };

  int escape = dos::file_getc(in);
  if (escape < 0) return kFzDone;
  uint32_t consumed = 1;
  for (;;) {
    int c = dos::file_getc(in);
    if (c < 0) return kFzDone;
    if (++consumed > packed_size) return kFzDone;
    if (produced > kOutputLimit) return kFzTooLong;
    if (c != escape) {
      if (!append(c)) return kFzDamaged;
      continue;
    }
    int n = dos::file_getc(in);
    if (n < 0) return kFzDamaged;
    ++consumed;
    if (n == 0) {
      if (!append(escape)) return kFzDamaged;
      continue;
    }
    int d = dos::file_getc(in);
    if (d < 0) return kFzDamaged;
    ++consumed;
    uint32_t distance = 256 - uint32_t(d);
    if (distance > produced || uint32_t(n) > room - produced) return kFzDamaged;
    for (int i = 0; i < n; ++i, ++produced)
      put(produced, m.read8(output.seg, uint16_t(output.off + produced - distance)));
  }
}

}  // namespace qorvzn10
