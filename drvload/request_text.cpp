#include "drvload/request_text.h"

#include <cstring>

namespace drvload {

namespace {

// The length of text cut back to its last comma (0 when it holds none).
int cut_at_last_comma(const char* text, int length) {
  while (length > 0 && text[length - 1] != ',') --length;
  return length > 0 ? length - 1 : 0;
}

}  // namespace

int build_argument_text(char* text, char* const* args, int count) {
  int length = 0;
  for (int i = 0; i < count; ++i) {
    const size_t arg_length = std::strlen(args[i]);
    for (size_t j = 0; j <= arg_length; ++j) {
      const char c = j < arg_length ? args[i][j] : ' ';
      if (length == kArgumentTextSize - 1) {
        // Full: a comma right here still ends the last request cleanly.
        if (c != ',') length = cut_at_last_comma(text, length);
        text[length] = '\0';
        return -1;
      }
      text[length++] = c;
    }
  }
  text[length] = '\0';
  return 0;
}

namespace {

// The next run of characters other than separator at *p, with NULs written
// over the separators in front of it and *p moved past it; null at the end.
char* next_run(char** p, char separator) {
  char* run = *p;
  while (*run == separator) *run++ = '\0';
  if (*run == '\0') return nullptr;
  char* end = run;
  while (*end != '\0' && *end != separator) ++end;
  *p = end;
  return run;
}

}  // namespace

void split_requests(char* text, RequestList* list) {
  list->count = 0;
  list->ignored = 0;
  char* p = text;
  while (char* request = next_run(&p, ',')) {
    if (list->count < kMaxRequests)
      list->requests[list->count++] = request;
    else
      ++list->ignored;
  }
}

int split_request(char* request, LoadRequest* out) {
  out->file_name = nullptr;
  out->option_count = 0;
  out->ignored_options = 0;
  char* p = request;
  while (char* word = next_run(&p, ' ')) {
    if (!out->file_name)
      out->file_name = word;
    else if (out->option_count < kMaxOptionWords)
      out->options[out->option_count++] = word;
    else
      ++out->ignored_options;
  }
  return out->file_name ? 0 : -1;
}

}  // namespace drvload
