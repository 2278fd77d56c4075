#include "bankman/command_line.h"

#include "bankman/messages.h"
#include "bankman/names.h"

namespace bankman {

namespace {

bool is_command_char(char c) { return c == '+' || c == '-' || c == '*'; }

Prefix prefix_of(char first, char second) {
  if (second == '\0') {
    switch (first) {
      case '+': return Prefix::kAdd;
      case '-': return Prefix::kDelete;
      case '*': return Prefix::kExtract;
      default: return Prefix::kError;
    }
  }
  if (first == second) return Prefix::kError;
  if (first == '-' || second == '-') return first == '+' || second == '+' ? Prefix::kReplace : Prefix::kExtractDelete;
  return Prefix::kError;  // "+*" and "*+"
}

}  // namespace

PrefixedArgument split_prefix(const char* argument) {
  char chars[2] = {'\0', '\0'};
  int n = 0;
  while (n < 2 && is_command_char(argument[n])) {
    chars[n] = argument[n];
    ++n;
  }
  return {prefix_of(chars[0], chars[1]), argument + n};
}

int library_argument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '/') return i;
  return -1;
}

namespace {

// Says what the name of a file argument became, when DOS's 8.3 rule cut it.
void note_cut_argument(const PrefixedArgument& arg) {
  char name[kDosPathMax + 1];
  if (arg.prefix == Prefix::kAdd || arg.prefix == Prefix::kReplace)
    added_file_path(arg.text, name);
  else
    object_name(arg.text, name);
  note_if_cut(arg.text, ".sbj", name);
}

}  // namespace

void collect_commands(int argc, char** argv, int first, CommandLists* lists) {
  for (int i = first; i < argc; ++i) {
    PrefixedArgument arg = split_prefix(argv[i]);
    if (arg.prefix != Prefix::kError) note_cut_argument(arg);
    switch (arg.prefix) {
      case Prefix::kAdd: lists->add.push_back(arg.text); break;
      case Prefix::kDelete: lists->remove.push_back({arg.text, -1}); break;
      case Prefix::kExtract: lists->extract.push_back(arg.text); break;
      case Prefix::kReplace:
        lists->remove.push_back({arg.text, int(lists->add.size())});
        lists->add.push_back(arg.text);
        break;
      case Prefix::kExtractDelete:
        lists->extract.push_back(arg.text);
        lists->remove.push_back({arg.text, -1});
        break;
      case Prefix::kError: command_prefix_error(arg.text); break;
    }
  }
}

}  // namespace bankman
