// The command line: options, the library argument, the command prefixes and
// the three command lists.
#pragma once
#include <vector>

namespace bankman {

enum class Prefix { kAdd, kDelete, kExtract, kReplace, kExtractDelete, kError };

struct PrefixedArgument {
  Prefix prefix;
  const char* text;  // the argument after its prefix characters
};

// The first one or two characters that are "+", "-" or "*" form the prefix.
PrefixedArgument split_prefix(const char* argument);

// Index of the first argument after argv[0] that does not begin with "/",
// or -1 when there is none.
int library_argument(int argc, char** argv);

// A deletion; one made by a replacement names its added file, so that an old
// object is only given up for a replacement that is really appended.
struct Deletion {
  const char* text;
  int replaced_by;  // index into the add list, or -1 for a plain deletion
};

struct CommandLists {
  std::vector<const char*> add;
  std::vector<Deletion> remove;
  std::vector<const char*> extract;
  bool empty() const { return add.empty() && remove.empty() && extract.empty(); }
};

// Sorts every file argument from first on into the lists, in command-line
// order; an argument with a prefix error is reported and dropped.
void collect_commands(int argc, char** argv, int first, CommandLists* lists);

}  // namespace bankman
