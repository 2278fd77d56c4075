// Object names of a command list, for looking up library entries by name.
#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace bankman {

class NameIndex {
 public:
  // Files the object name of argument text under the list position index.
  void add(const char* argument, size_t index);
  // The list positions whose object name matches name, in list order; null for none.
  const std::vector<size_t>* find(const char* name) const;

 private:
  std::unordered_map<std::string, std::vector<size_t>> positions_;
};

}  // namespace bankman
