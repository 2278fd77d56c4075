// One channel line of BGM song text as MML part lines, in one pass over the
// line as read: the cleanup (common/config_text.h) and the translation of
// what it keeps.
//
// The cleaned line is a row of segments separated by ",", the music of BGM
// channels 1, 2 and 3.  Every byte stands for itself, except the n command
// ("n" or "N" with the next byte the cleanup keeps as its parameter: "0" or
// "1", written q80 and q100) and the upper-case letters, which are lowered.
// Segments past the third are not written, since the header declares three
// parts only.
#pragma once
#include <cstddef>

namespace tuneconv {

enum class LineProblem {
  kBadNParameter,    // an n command whose parameter is not 0 or 1
  kTooManyChannels,  // a fourth segment
};
using LineProblemReport = void (*)(LineProblem problem);

// Output room that the part lines of any line of at most kConfigTextMax
// bytes fit in.
inline constexpr size_t kChannelLineOutMax = 1024;

// Writes the part lines of line (length bytes as read, at most
// kConfigTextMax, and a NUL after them) into out (kChannelLineOutMax bytes)
// and returns their length; report hears of each problem, in order.
size_t convert_channel_line(const char* line, size_t length, char* out, LineProblemReport report);

}  // namespace tuneconv
