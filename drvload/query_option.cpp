#include "drvload/query_option.h"

#include <cstring>

#include "common/support.h"
#include "dosrt/base/characters.h"

namespace drvload {

namespace {

char* const* option_words = nullptr;
int option_count = 0;

// The first "=" of text, else its first ":", as a position (1-based) or -1.
int16_t separator_position(const char* text) {
  const int16_t equals = char_index(text, '=');
  return equals != -1 ? equals : char_index(text, ':');
}

OptionAnswer found(uint16_t value) { return {OptionOutcome::kFound, value, nullptr}; }
OptionAnswer bad() { return {OptionOutcome::kBad, 0, nullptr}; }

// 0 for the first word, 1 for the second, -1 for anything else.
int choice(const char* value, const char* first, const char* second) {
  if (dosrt::base::ascii_equal_ignoring_case(value, first)) return 0;
  if (dosrt::base::ascii_equal_ignoring_case(value, second)) return 1;
  return -1;
}

// The outcome for a matching word; value is null when the word has none.
OptionAnswer judge_value(const char* value, int kind) {
  if (kind == kOptionPresence) return value ? bad() : found(0);
  if (!value) return bad();
  switch (kind) {
    case kOptionNumber:
      return found(parse_number(value));
    case kOptionText:
      return {OptionOutcome::kFound, 0, value};
    case kOptionSign:
      if (value[0] == '+') return found(0);
      if (value[0] == '-') return found(1);
      return bad();
    case kOptionOnOff:
    case kOptionTrueFalse: {
      const int c = kind == kOptionOnOff ? choice(value, "on", "off") : choice(value, "true", "false");
      return c < 0 ? bad() : found(uint16_t(c));
    }
    default:
      return bad();
  }
}

}  // namespace

void set_option_words(char* const* words, int count) {
  option_words = words;
  option_count = count;
}

OptionAnswer query_option(const char* name, int kind) {
  const size_t name_length = std::strlen(name);
  for (int i = 0; i < option_count; ++i) {
    const char* word = option_words[i];
    if (word[0] != '/' && word[0] != '-') continue;
    const char* rest = word + 1;
    const int16_t separator = separator_position(rest);
    const size_t part_length = separator == -1 ? std::strlen(rest) : size_t(separator - 1);
    if (!dosrt::base::ascii_equal_ignoring_case({rest, part_length}, {name, name_length})) continue;
    return judge_value(separator == -1 ? nullptr : rest + separator, kind);
  }
  return {OptionOutcome::kNotGiven, 0, nullptr};
}

}  // namespace drvload
