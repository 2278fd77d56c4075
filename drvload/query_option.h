// Option queries: how a driver reads the option words of its load request.
//
// A word that begins with "/" or "-" carries a name part and maybe a value:
// the separator is the first "=", else the first ":".  A query names the
// option without its switch character and asks for one kind of value.
#pragma once
#include <cstdint>

namespace drvload {

enum OptionKind : int {
  kOptionPresence = 0,   // the word without a value
  kOptionNumber = 1,     // a value read as a number
  kOptionText = 2,       // a value handed back as text
  kOptionSign = 3,       // a value beginning with "+" (0) or "-" (1)
  kOptionOnOff = 4,      // "on" (0) or "off" (1), any case
  kOptionTrueFalse = 5,  // "true" (0) or "false" (1), any case
};

enum class OptionOutcome { kNotGiven, kFound, kBad };

struct OptionAnswer {
  OptionOutcome outcome;
  uint16_t value;    // kinds other than text, when found
  const char* text;  // kind text, when found: the value inside its word
};

// Makes words[0..count) the option words that queries read.  The words must
// stay valid until the next call.  Kept here, static, for the queries a
// driver makes through interrupt 51h during its init call; the main sequence
// sets them for each load request.
void set_option_words(char* const* words, int count);

// Looks the name up among the option words; the first word whose name part
// matches (same length, ASCII case ignored) decides the outcome.
OptionAnswer query_option(const char* name, int kind);

}  // namespace drvload
