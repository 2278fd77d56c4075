#include "dosrt/host/folder_cache.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "dosrt/host/boundary.h"
#include "dosrt/host/paths.h"

namespace dosrt::host {

namespace {

struct FoldedHash {
  size_t operator()(const std::string& name) const { return case_folded_hash(name); }
};
struct FoldedEqual {
  bool operator()(const std::string& a, const std::string& b) const { return same_ignoring_case(a, b); }
};
// A folder's names; the names that are the same ignoring case sit together.
using Listing = std::unordered_multiset<std::string, FoldedHash, FoldedEqual>;

struct Cache {
  bool utf8 = false;  // names fold by the code page in force when they were learnt
  std::unordered_map<std::string, std::string> folders;  // DOS folder -> host folder
  std::unordered_map<std::string, Listing> listings;     // host folder -> its names
};

// Everything learnt, for the code page in force.
Cache& cache() {
  static auto* learnt = new Cache;
  if (learnt->utf8 != host_is_utf8()) {
    *learnt = Cache{};
    learnt->utf8 = host_is_utf8();
  }
  return *learnt;
}

// One spelling for each host folder: "." for the current one, no trailing "/".
std::string folder_key(const std::string& folder) {
  if (folder.empty()) return ".";
  size_t end = folder.size();
  while (end > 1 && folder[end - 1] == '/') --end;
  return folder.substr(0, end);
}

std::string join(const std::string& folder, const std::string& name) {
  return folder == "/" ? folder + name : folder + "/" + name;
}

bool entry_exists(const std::string& host) {
  struct stat st;
  return ::lstat(host.c_str(), &st) == 0;
}

void add_name(Listing* listing, const std::string& name) {
  auto [first, last] = listing->equal_range(name);
  for (auto it = first; it != last; ++it)
    if (*it == name) return;
  listing->insert(name);
}

bool read_listing(const std::string& folder, Listing* listing) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return false;
  listing->clear();
  while (struct dirent* e = ::readdir(dir.get())) {
    std::string name = e->d_name;
    if (name != "." && name != "..") add_name(listing, name);
  }
  return true;
}

// The listing of folder (a key), read when it is not known or when fresh.
Listing* listing_of(const std::string& folder, bool fresh) {
  auto& listings = cache().listings;
  auto [it, added] = listings.try_emplace(folder);
  if ((added || fresh) && !read_listing(folder, &it->second)) {
    listings.erase(it);
    return nullptr;
  }
  return &it->second;
}

// The names listing holds for name ignoring case: whether name itself is one
// of them, and the first in byte order.  False when there is none.
bool spellings(const Listing* listing, const std::string& name, bool* exact, std::string* first) {
  auto [begin, end] = listing->equal_range(name);
  if (begin == end) return false;
  *exact = false;
  *first = *begin;
  for (auto it = begin; it != end; ++it) {
    *exact = *exact || *it == name;
    if (*it < *first) *first = *it;
  }
  return true;
}

}  // namespace

bool cached_folder(const std::string& key, std::string* host_folder) {
  auto& folders = cache().folders;
  auto it = folders.find(key);
  if (it == folders.end()) return false;
  *host_folder = it->second;
  return true;
}

void remember_folder(const std::string& key, const std::string& host_folder) {
  cache().folders[key] = host_folder;
}

bool find_ignoring_case(const std::string& folder, const std::string& name, std::string* found) {
  std::string where = folder_key(folder);
  for (bool fresh : {false, true}) {
    Listing* listing = listing_of(where, fresh);
    bool exact;
    if (!listing || !spellings(listing, name, &exact, found)) return false;
    // A listed name may have gone meanwhile: then the listing is read again.
    if (entry_exists(join(where, *found))) return true;
  }
  return false;
}

std::string spelling_for_new(const std::string& folder, const std::string& name) {
  std::string where = folder_key(folder);
  auto& listings = cache().listings;
  if (listings.find(where) == listings.end() && entry_exists(join(where, name))) return name;
  Listing* listing = listing_of(where, false);
  bool exact;
  std::string first;
  if (!listing || !spellings(listing, name, &exact, &first) || exact) return name;
  return first;
}

void note_created(const std::string& host_path) {
  auto& listings = cache().listings;
  auto it = listings.find(folder_key(folder_of(host_path)));
  if (it == listings.end()) return;
  size_t slash = host_path.find_last_of('/');
  add_name(&it->second, slash == std::string::npos ? host_path : host_path.substr(slash + 1));
}

void note_removed(const std::string& host_path, bool folder) {
  if (folder) {
    forget_folders();  // every path through it has changed
    return;
  }
  cache().listings.erase(folder_key(folder_of(host_path)));
}

void forget_folders() {
  Cache& c = cache();
  c.folders.clear();
  c.listings.clear();
}

}  // namespace dosrt::host
