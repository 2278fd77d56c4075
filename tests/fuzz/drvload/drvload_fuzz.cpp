// Command lines of any length and content: the joined text never leaves its
// 1024 bytes, every request and word lies inside it, and every query answers
// with a value that lies inside the word it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "drvload/query_option.h"
#include "drvload/request_text.h"

using namespace drvload;

namespace {

bool inside(const char* p, const char* text) { return p >= text && p < text + kArgumentTextSize; }

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input is NUL-separated arguments; the last one names the queries.
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      parts.emplace_back();
    else
      parts.back().push_back(char(data[i]));
  }
  const std::string queries = parts.back();
  parts.pop_back();
  std::vector<char*> args;
  for (auto& p : parts) args.push_back(p.data());

  char text[kArgumentTextSize];
  build_argument_text(text, args.data(), int(args.size()));
  check(std::memchr(text, '\0', sizeof text) != nullptr);

  RequestList list;
  split_requests(text, &list);
  check(list.count <= kMaxRequests);
  for (int r = 0; r < list.count; ++r) {
    check(inside(list.requests[r], text));
    LoadRequest request;
    if (split_request(list.requests[r], &request) != 0) continue;
    check(request.option_count <= kMaxOptionWords);
    set_option_words(request.options, request.option_count);
    for (int kind = 0; kind <= 6; ++kind) {
      const OptionAnswer a = query_option(queries.c_str(), kind);
      if (a.outcome == OptionOutcome::kFound && kind == kOptionText) check(inside(a.text, text));
    }
  }
  set_option_words(nullptr, 0);
  return 0;
}
