#include "drvload/query_option.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace drvload {

namespace {

// Option words in a buffer of their own, as the argument text holds them.
class OptionWords {
 public:
  explicit OptionWords(const std::vector<std::string>& words) {
    for (const auto& w : words) {
      text_.push_back(std::vector<char>(w.begin(), w.end()));
      text_.back().push_back('\0');
    }
    for (auto& t : text_) pointers_.push_back(t.data());
    set_option_words(pointers_.data(), int(pointers_.size()));
  }
  ~OptionWords() { set_option_words(nullptr, 0); }

 private:
  std::vector<std::vector<char>> text_;
  std::vector<char*> pointers_;
};

constexpr auto kFound = OptionOutcome::kFound;
constexpr auto kBad = OptionOutcome::kBad;
constexpr auto kNotGiven = OptionOutcome::kNotGiven;

struct Case {
  std::vector<std::string> words;
  const char* name;
  int kind;
  OptionOutcome outcome;
  uint16_t value;  // kinds other than text, when found
};

TEST(QueryOption, OutcomeAndValueByKind) {
  const std::vector<std::string> mixed = {"/Vol=10", "-mode:fast", "x=1"};
  const Case cases[] = {
      {mixed, "vol", kOptionNumber, kFound, 10},
      {mixed, "VOL", kOptionNumber, kFound, 10},
      {mixed, "x", kOptionPresence, kNotGiven, 0},  // no switch character
      {mixed, "x", kOptionNumber, kNotGiven, 0},
      {{"/vol"}, "vol", kOptionPresence, kFound, 0},
      {{"/vol"}, "vol", kOptionNumber, kBad, 0},
      {{"/vol=3"}, "vol", kOptionPresence, kBad, 0},
      {{"/vol="}, "vol", kOptionPresence, kBad, 0},  // even an empty value
      {{"/volume=3"}, "vol", kOptionNumber, kNotGiven, 0},
      {{"/volume=3"}, "VOLUME", kOptionPresence, kBad, 0},
      {{"/a=1", "/a=2"}, "a", kOptionNumber, kFound, 1},
      {{"/a", "/a=2"}, "a", kOptionNumber, kBad, 0},  // the first match decides
      {{"/s=+5"}, "s", kOptionSign, kFound, 0},
      {{"/s=-"}, "s", kOptionSign, kFound, 1},
      {{"/s=5"}, "s", kOptionSign, kBad, 0},
      {{"/s="}, "s", kOptionSign, kBad, 0},
      {{"/s"}, "s", kOptionSign, kBad, 0},
      {{"/s="}, "s", kOptionNumber, kFound, 0},
      {{"/x=ON"}, "x", kOptionOnOff, kFound, 0},
      {{"/x=Off"}, "x", kOptionOnOff, kFound, 1},
      {{"/x=1"}, "x", kOptionOnOff, kBad, 0},
      {{"/x=onn"}, "x", kOptionOnOff, kBad, 0},
      {{"/t=TRUE"}, "t", kOptionTrueFalse, kFound, 0},
      {{"/t=false"}, "t", kOptionTrueFalse, kFound, 1},
      {{"/t=yes"}, "t", kOptionTrueFalse, kBad, 0},
      {{"/t"}, "t", kOptionTrueFalse, kBad, 0},
      {{"/h=1fh"}, "h", kOptionNumber, kFound, 31},
      {{"/b=101b"}, "b", kOptionNumber, kFound, 5},
      {{"/p=-5"}, "p", kOptionNumber, kFound, 65531},
      {{"/p"}, "p", 6, kBad, 0},
      {{"/p=1"}, "p", 6, kBad, 0},
      {{"/q"}, "p", 6, kNotGiven, 0},
      {{}, "p", kOptionPresence, kNotGiven, 0},
      {{"/"}, "", kOptionPresence, kFound, 0},  // an empty name part
      {{"-port:a=5"}, "port:a", kOptionNumber, kFound, 5},  // "=" before ":"
      {{"-port:a=5"}, "port", kOptionNumber, kNotGiven, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(c.kind));
    OptionWords words(c.words);
    const OptionAnswer a = query_option(c.name, c.kind);
    EXPECT_EQ(a.outcome, c.outcome);
    if (a.outcome == kFound) {
      EXPECT_EQ(a.value, c.value);
    }
  }
}

TEST(QueryOption, TextKindPointsIntoTheWord) {
  OptionWords words({"/Vol=10", "-mode:fast", "/e=", "/port:a=5"});
  OptionAnswer a = query_option("mode", kOptionText);
  ASSERT_EQ(a.outcome, kFound);
  EXPECT_STREQ(a.text, "fast");
  a = query_option("e", kOptionText);
  ASSERT_EQ(a.outcome, kFound);
  EXPECT_STREQ(a.text, "");
  a = query_option("port:a", kOptionText);
  ASSERT_EQ(a.outcome, kFound);
  EXPECT_STREQ(a.text, "5");
  EXPECT_EQ(query_option("vo", kOptionText).outcome, kNotGiven);

  OptionWords bare({"/mode"});
  EXPECT_EQ(query_option("mode", kOptionText).outcome, kBad);
}

}  // namespace

}  // namespace drvload
