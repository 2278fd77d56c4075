#include "bankman/name_index.h"

#include "bankman/names.h"
#include "dosrt/base/characters.h"

namespace bankman {

namespace {

// The key under which names that compare equal meet: ASCII letters lowered.
std::string key_of(const char* name) {
  std::string key(name);
  for (char& c : key) c = dosrt::base::ascii_lower(c);
  return key;
}

}  // namespace

void NameIndex::add(const char* argument, size_t index) {
  char name[kObjectNameMax + 1];
  object_name(argument, name);
  positions_[key_of(name)].push_back(index);
}

const std::vector<size_t>* NameIndex::find(const char* name) const {
  auto it = positions_.find(key_of(name));
  return it == positions_.end() ? nullptr : &it->second;
}

}  // namespace bankman
