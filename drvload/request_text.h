// The loader's argument text and its splitting into load requests and words.
//
// The request arguments are joined into one 1024-byte text, each followed by
// one blank.  Commas separate load requests; blanks separate the words of a
// request.  Splitting writes NULs over the separators, so every request and
// every word stays a NUL-terminated text inside the argument text.
#pragma once

namespace drvload {

inline constexpr int kArgumentTextSize = 1024;
inline constexpr int kMaxRequests = 256;
inline constexpr int kMaxOptionWords = 32;

struct RequestList {
  char* requests[kMaxRequests];
  int count;
  int ignored;  // requests past the 256th
};

struct LoadRequest {
  char* file_name;  // the first word
  char* options[kMaxOptionWords];
  int option_count;
  int ignored_options;  // words past the 32nd option word
};

// Joins args[0..count) into text (kArgumentTextSize bytes), each followed by
// one blank.  Joined arguments that do not fit are cut at the last comma that
// does, so only whole load requests are kept.  Returns 0, or -1 when a cut
// dropped something.
int build_argument_text(char* text, char* const* args, int count);

// Splits text at commas into list: each maximal run of other characters is a
// request; runs of commas are one separator.
void split_requests(char* text, RequestList* list);

// Splits a request at blanks into its file name and option words.  Returns
// -1 for a request without any word, else 0.
int split_request(char* request, LoadRequest* out);

}  // namespace drvload
