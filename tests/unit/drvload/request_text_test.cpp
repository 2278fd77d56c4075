#include "drvload/request_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drvload {

namespace {

struct Text {
  char bytes[kArgumentTextSize];
};

int build(Text* text, std::vector<std::string> args) {
  std::vector<char*> pointers;
  for (auto& a : args) pointers.push_back(a.data());
  return build_argument_text(text->bytes, pointers.data(), int(pointers.size()));
}

std::vector<std::string> requests_of(std::string joined, int* ignored = nullptr) {
  RequestList list;
  split_requests(joined.data(), &list);
  if (ignored) *ignored = list.ignored;
  return {list.requests, list.requests + list.count};
}

TEST(ArgumentText, JoinsEachArgumentWithOneBlankAfterIt) {
  Text text;
  EXPECT_EQ(build(&text, {"a.qdr", "/x=1,b.qdr"}), 0);
  EXPECT_STREQ(text.bytes, "a.qdr /x=1,b.qdr ");
  EXPECT_EQ(build(&text, {}), 0);
  EXPECT_STREQ(text.bytes, "");
}

TEST(ArgumentText, KeepsOnlyTheWholeRequestsThatFit) {
  const std::string filler(1000, 'o');
  struct Case {
    std::vector<std::string> args;
    int result;
    std::string text;
  } cases[] = {
      // 1022 characters and the blank fill the text exactly.
      {{std::string(1022, 'a')}, 0, std::string(1022, 'a') + " "},
      // One more character: the only request does not fit, nothing is kept.
      {{std::string(1023, 'a')}, -1, ""},
      // The request past the last comma that fits is dropped.
      {{"a.qdr", "/x=1,b.qdr", "/" + filler, "c.qdr"}, -1, "a.qdr /x=1"},
      // A comma just past the end still closes the last request.
      {{std::string(1021, 'a'), ",b.qdr"}, -1, std::string(1021, 'a') + " "},
  };
  for (const Case& c : cases) {
    Text text;
    EXPECT_EQ(build(&text, c.args), c.result);
    EXPECT_EQ(std::string(text.bytes), c.text);
  }
}

TEST(RequestSplit, CommasSeparateRequestsAndRunsOfThemCountOnce) {
  using List = std::vector<std::string>;
  EXPECT_EQ(requests_of("a.qdr /x=1,b.qdr "), (List{"a.qdr /x=1", "b.qdr "}));
  EXPECT_EQ(requests_of("a.qdr /x=1 , b.qdr "), (List{"a.qdr /x=1 ", " b.qdr "}));
  EXPECT_EQ(requests_of(",,a.qdr ,,, "), (List{"a.qdr ", " "}));
  EXPECT_EQ(requests_of(",,,"), List{});
  EXPECT_EQ(requests_of(""), List{});
}

TEST(RequestSplit, KeepsTheFirst256Requests) {
  std::string joined;
  for (int i = 0; i < 300; ++i) joined.append("r").append(std::to_string(i)).append(",");
  int ignored = 0;
  const auto requests = requests_of(joined, &ignored);
  ASSERT_EQ(requests.size(), 256u);
  EXPECT_EQ(requests.front(), "r0");
  EXPECT_EQ(requests.back(), "r255");
  EXPECT_EQ(ignored, 44);
}

TEST(RequestWords, FirstWordIsTheFileNameTheRestAreOptionWords) {
  char request[] = "  a.qdr  /p=1   x ";
  LoadRequest r;
  ASSERT_EQ(split_request(request, &r), 0);
  EXPECT_STREQ(r.file_name, "a.qdr");
  ASSERT_EQ(r.option_count, 2);
  EXPECT_STREQ(r.options[0], "/p=1");
  EXPECT_STREQ(r.options[1], "x");
  EXPECT_EQ(r.ignored_options, 0);

  char blank[] = "   ";
  EXPECT_EQ(split_request(blank, &r), -1);
}

TEST(RequestWords, KeepsTheFirst32OptionWords) {
  std::string text = "a.qdr";
  for (int i = 0; i < 40; ++i) text += " /o" + std::to_string(i);
  LoadRequest r;
  ASSERT_EQ(split_request(text.data(), &r), 0);
  ASSERT_EQ(r.option_count, 32);
  EXPECT_STREQ(r.options[31], "/o31");
  EXPECT_EQ(r.ignored_options, 8);
}

}  // namespace

}  // namespace drvload
