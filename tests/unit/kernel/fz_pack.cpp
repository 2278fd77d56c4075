#include "tests/unit/kernel/fz_pack.h"

namespace kernel_test {

namespace {

constexpr size_t kMinCopy = 4;
constexpr size_t kMaxCopy = 255;
constexpr size_t kWindow = 256;

// The longest run at pos that repeats one starting distance bytes back.
size_t match_length(const std::string& data, size_t pos, size_t distance) {
  size_t n = 0;
  while (n < kMaxCopy && pos + n < data.size() && data[pos + n] == data[pos + n - distance]) ++n;
  return n;
}

}  // namespace

std::string fz_pack(const std::string& data, uint8_t escape) {
  std::string out(1, char(escape));
  for (size_t pos = 0; pos < data.size();) {
    size_t best = 0, best_distance = 0;
    for (size_t distance = 1; distance <= kWindow && distance <= pos; ++distance) {
      size_t n = match_length(data, pos, distance);
      if (n > best) best = n, best_distance = distance;
    }
    if (best >= kMinCopy) {
      out += char(escape);
      out += char(best);
      out += char(256 - best_distance);
      pos += best;
      continue;
    }
    out += data[pos];
    if (uint8_t(data[pos]) == escape) out += '\0';
    ++pos;
  }
  return out;
}

}  // namespace kernel_test
