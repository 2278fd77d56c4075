#include "tuneconv/channel_line.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "common/config_text.h"
#include "common/record_stream.h"
#include "dosrt/base/characters.h"

namespace tuneconv {

namespace {

constexpr int kDeclaredParts = 3;

// What a byte is to the pass: dropped by the cleanup, kept and written, or
// one of the bytes that end a run.  The first two are the bytes they add to
// the output.
enum Role : uint8_t { kDrop = 0, kWrite = 1, kQuote, kEnd, kCommand, kComma };

// An entry of the tables: the role in the high byte, the byte written in the
// low one (A-Z lowered).
using Entry = uint32_t;
constexpr Role role_of(Entry e) { return Role(e >> 8); }
constexpr Entry kFirstStop = Entry(kQuote << 8);

// The tables outside and inside double quotes.
struct Tables {
  std::array<Entry, 256> outside, inside;
};
constexpr Tables kTables = [] {
  Tables t{};
  for (int c = 0; c < 256; ++c) {
    const int written = static_cast<unsigned char>(dosrt::base::ascii_lower(char(c)));
    const Role kept = c == 'n' || c == 'N' ? kCommand : c == ',' ? kComma : kWrite;
    Role outside = kept;
    switch (cleanup_class(static_cast<unsigned char>(c))) {
      case kCleanupDropped: outside = kDrop; break;
      case kCleanupQuote: outside = kQuote; break;
      case kCleanupEnd: outside = kEnd; break;
      case kCleanupKept: break;
    }
    const Role inside = c == '"' ? kQuote : c == '\0' ? kEnd : kept;
    t.outside[size_t(c)] = Entry(outside << 8 | written);
    t.inside[size_t(c)] = Entry(inside << 8 | written);
  }
  return t;
}();

// Two bytes outside double quotes at a time, read as a little-endian word:
// the bytes the two add to the output, the first one kept first (bits 0-15),
// and how many they are (bits 16-17); kPairStop where either byte ends a run.
constexpr uint32_t kPairStop = 0x80000000u;
using PairTable = std::array<uint32_t, 0x10000>;

// Built once, on first use: 65,536 entries are more than a constant
// expression should cost every build.
const PairTable& pair_table() {
  static const PairTable* const table = [] {
    auto* t = new PairTable;
    for (size_t pair = 0; pair < t->size(); ++pair) {
      const Entry first = kTables.outside[pair & 0xFF], second = kTables.outside[pair >> 8];
      if (first >= kFirstStop || second >= kFirstStop) {
        (*t)[pair] = kPairStop;
        continue;
      }
      uint32_t bytes = 0, count = 0;
      for (Entry e : {first, second})
        if (role_of(e) == kWrite) bytes |= (e & 0xFFu) << (8 * count++);
      (*t)[pair] = bytes | count << 16;
    }
    return t;
  }();
  return *table;
}

const Entry* across_quote(const Entry* table) {
  return table == kTables.outside.data() ? kTables.inside.data() : kTables.outside.data();
}

// The next byte the cleanup keeps from *p on, *p moved past it and *table
// following the quotes on the way; -1 at the end of the text, *p left there.
int next_kept(const unsigned char** p, const Entry** table) {
  for (;; ++*p) {
    switch (role_of((*table)[**p])) {
      case kDrop: break;
      case kQuote: *table = across_quote(*table); break;
      case kEnd: return -1;
      default: return *(*p)++;
    }
  }
}

// The parameter of an n command is 0 or 1.
bool good_parameter(int c) { return c == '0' || c == '1'; }

// Past the declared parts nothing is written; an n command with a bad
// parameter is still reported.
void report_rest(const unsigned char* p, const Entry* table, LineProblemReport report) {
  for (int c; (c = next_kept(&p, &table)) >= 0;)
    if ((c == 'n' || c == 'N') && !good_parameter(next_kept(&p, &table))) report(LineProblem::kBadNParameter);
}

void put(char** out, const char* s, size_t n) {
  std::memcpy(*out, s, n);
  *out += n;
}

void put_part_header(char** out, int part) {
  const char header[] = {';', '\n', '\t', 'R', 'A', 'R', 'E', 'd', 'e', '_', 'C', 'h', char('0' + part), '\t'};
  put(out, header, sizeof header);
}

}  // namespace

size_t convert_channel_line(const char* line, size_t length, char* out, LineProblemReport report) {
  const PairTable& pairs = pair_table();
  char* o = out;
  put(&o, "\tRAREde_Ch1\t", 12);
  int segment = 1;
  const Entry* table = kTables.outside.data();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(line);
  const unsigned char* const end = p + length;
  const unsigned char* const last = end - (length > 0);  // where a pair no longer fits
  for (;;) {
    // A run of bytes written or dropped: two pairs, then a pair, at a time
    // outside quotes, then one byte at a time up to the byte that ends it.
    // Each is stored, and the output moves on past those written only.
    if (table == kTables.outside.data()) {
      for (; p + 4 <= end; p += 4) {
        const uint32_t first = pairs[get_le16(p)], second = pairs[get_le16(p + 2)];
        if ((first | second) & kPairStop) break;
        std::memcpy(o, &first, 2);
        o += first >> 16;
        std::memcpy(o, &second, 2);
        o += second >> 16;
      }
      for (uint32_t pe; p < last && !((pe = pairs[get_le16(p)]) & kPairStop); p += 2) {
        std::memcpy(o, &pe, 2);
        o += pe >> 16;
      }
    }
    Entry e = table[*p];
    while (e < kFirstStop) {
      *o = char(e);
      o += e >> 8;
      e = table[*++p];
    }
    if (role_of(e) == kEnd) break;
    ++p;
    if (role_of(e) == kQuote) {
      table = across_quote(table);
    } else if (role_of(e) == kComma) {
      if (++segment > kDeclaredParts) {
        report(LineProblem::kTooManyChannels);
        report_rest(p, table, report);
        break;
      }
      put_part_header(&o, segment);
    } else {  // the n command takes the next byte kept, whatever it is
      const int parameter = next_kept(&p, &table);
      if (parameter == '0') put(&o, "q80", 3);
      else if (parameter == '1') put(&o, "q100", 4);
      else report(LineProblem::kBadNParameter);
    }
  }
  put(&o, ";\n\n", 3);
  return size_t(o - out);
}

}  // namespace tuneconv
