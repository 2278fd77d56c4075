#include "dosrt/host/folder_cache.h"

#include <dirent.h>
#include <sys/stat.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "dosrt/host/boundary.h"
#include "dosrt/host/paths.h"

namespace dosrt::host {

namespace {

struct Listing {
  struct timespec mtime {};
  bool utf8 = false;  // the host's names fold by the code page's rule
  // Case-folded name -> the first in byte order of the names that fold to it.
  std::unordered_map<std::string, std::string> names;
};

using FolderId = std::pair<dev_t, ino_t>;

std::map<FolderId, Listing>& listings() {
  static auto* cache = new std::map<FolderId, Listing>;
  return *cache;
}

bool same_time(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

void add_name(Listing* listing, const std::string& name) {
  auto [it, added] = listing->names.try_emplace(case_folded(name), name);
  if (!added && name < it->second) it->second = name;
}

bool read_listing(const std::string& folder, Listing* listing) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return false;
  listing->names.clear();
  while (struct dirent* e = ::readdir(dir.get())) {
    std::string name = e->d_name;
    if (name != "." && name != "..") add_name(listing, name);
  }
  return true;
}

std::string name_of(const std::string& host_path) {
  size_t slash = host_path.find_last_of('/');
  return slash == std::string::npos ? host_path : host_path.substr(slash + 1);
}

bool folder_identity(const std::string& folder, FolderId* id, struct stat* st) {
  if (::stat(folder.c_str(), st) != 0 || !S_ISDIR(st->st_mode)) return false;
  *id = {st->st_dev, st->st_ino};
  return true;
}

// The folder's listing, read again when the folder changed since.
Listing* current_listing(const std::string& folder, bool force) {
  FolderId id;
  struct stat st;
  if (!folder_identity(folder, &id, &st)) return nullptr;
  auto [it, added] = listings().try_emplace(id);
  Listing* listing = &it->second;
  if (added || force || !same_time(listing->mtime, st.st_mtim) || listing->utf8 != host_is_utf8()) {
    if (!read_listing(folder, listing)) {
      listings().erase(it);
      return nullptr;
    }
    listing->mtime = st.st_mtim;
    listing->utf8 = host_is_utf8();
  }
  return listing;
}

bool lookup(const std::string& folder, const std::string& name, bool force, std::string* found) {
  Listing* listing = current_listing(folder, force);
  if (!listing) return false;
  auto it = listing->names.find(case_folded(name));
  if (it == listing->names.end()) return false;
  *found = it->second;
  return true;
}

}  // namespace

bool find_ignoring_case(const std::string& folder, const std::string& name, std::string* found) {
  std::string where = folder.empty() ? "." : folder;
  if (!lookup(where, name, false, found)) return false;
  // A name the listing still holds may have gone meanwhile.
  struct stat st;
  std::string path = where + "/" + *found;
  return ::lstat(path.c_str(), &st) == 0 || lookup(where, name, true, found);
}

void note_created(const std::string& host_path) {
  FolderId id;
  struct stat st;
  if (!folder_identity(folder_of(host_path), &id, &st)) return;
  auto it = listings().find(id);
  if (it == listings().end()) return;
  add_name(&it->second, name_of(host_path));
  it->second.mtime = st.st_mtim;
}

void note_removed(const std::string& host_path) {
  FolderId id;
  struct stat st;
  if (folder_identity(folder_of(host_path), &id, &st)) listings().erase(id);
}

}  // namespace dosrt::host
