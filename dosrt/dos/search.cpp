// The directory search (find first, find next) over host folders.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dosrt/dos/devices.h"
#include "dosrt/dos/file_errors.h"
#include "dosrt/dos/file_names.h"
#include "dosrt/dos/file_time.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/search.h"
#include "dosrt/host/console_out.h"
#include "dosrt/host/directory.h"
#include "dosrt/host/paths.h"

namespace dosrt::dos {

namespace {

// A program may leave a search unfinished; only the latest few are kept.
constexpr size_t kLiveSearches = 16;

struct Found {
  char name[13];  // CP932, NUL-terminated, as DOS shows it
  uint32_t size;
  uint16_t date, time;
  uint8_t attribute;
  FileId file;
  std::string host_name;  // as the host spells it
};

std::map<uint32_t, std::vector<Found>> g_searches;
uint32_t g_last_id = 0;

// Whether an entry can be reported; otherwise standard error says why.
bool reportable(const std::string& folder, const host::FolderEntry& e) {
  const char* why = nullptr;
  if (e.dos_name.empty())
    why = "code page 932 cannot hold its name";
  else if (!is_dos_name(e.dos_name))
    why = "not a DOS file name (8.3)";
  else if (e.size > 0xFFFFFFFFu)
    why = "too large for DOS (4 GiB or more)";
  else if (is_device_name(e.dos_name))
    why = "DOS reads its name as a device";
  if (!why) return true;
  std::string where = folder == "." ? e.host_name : folder + (folder.back() == '/' ? "" : "/") + e.host_name;
  host::diagnostic(where + ": skipped by the directory search: " + why);
  return false;
}

void fill(FindData* data, const Found& f) {
  data->attribute = f.attribute;
  data->time = f.time;
  data->date = f.date;
  data->size = int32_t(f.size);
  data->file = f.file;
  static_assert(sizeof data->name == sizeof f.name);
  std::memcpy(data->name, f.name, sizeof data->name);
}

// Whether a pattern's last component holds a wildcard.
bool has_wildcard(const std::string& component) { return component.find_first_of("*?") != std::string::npos; }

// Whether an entry with these attributes is found by a search for asked:
// hidden, system and folders only when asked for; read-only and archive
// whatever is asked.
bool asked_for(uint8_t attribute, uint8_t asked) {
  return (attribute & (kHidden | kSystem | kDirectory) & ~asked) == 0;
}

Found found_entry(const std::string& name, const host::FolderEntry& e) {
  Found f{{}, uint32_t(e.size), 0, 0, 0, {e.device, e.inode}, e.host_name};
  f.attribute = uint8_t(e.kept | (e.folder ? kDirectory : 0) | (e.writable ? 0 : kReadOnly));
  std::memcpy(f.name, name.data(), name.size());  // at most 12 bytes: a DOS name
  pack_date_time(e.mtime, &f.date, &f.time);
  return f;
}

// "." and "..", as a folder below a drive's root holds them.
void add_dot_entries(const std::string& folder, const FcbName& wanted, std::vector<Found>* found) {
  for (const char* name : {".", ".."}) {
    FcbName dots;
    dots.fill(' ');
    std::memcpy(dots.data(), name, std::strlen(name));
    host::FolderEntry e;
    if (!fcb_matches(wanted, dots) ||
        host::folder_entry(name[1] ? host::join_path(folder, "..") : folder, &e) != 0)
      continue;
    Found f = found_entry(name, e);
    f.attribute = kDirectory;
    found->push_back(f);
  }
}

// Of the names that DOS shows alike (they differ in case on the host), the
// one an open of that name reaches is kept: the one spelled so, else the
// first in byte order.  Standard error names the others.
void drop_same_names(const std::string& folder, std::vector<Found>* found) {
  std::sort(found->begin(), found->end(), [](const Found& a, const Found& b) {
    int order = std::strcmp(a.name, b.name);
    if (order != 0) return order < 0;
    bool a_exact = a.host_name == a.name, b_exact = b.host_name == b.name;
    return a_exact != b_exact ? a_exact : a.host_name < b.host_name;
  });
  auto same = [](const Found& a, const Found& b) { return std::strcmp(a.name, b.name) == 0; };
  for (size_t i = 1; i < found->size(); ++i)
    if (same((*found)[i - 1], (*found)[i]))
      host::diagnostic(host::join_path(folder == "." ? "" : folder, (*found)[i].host_name) +
                       ": skipped by the directory search: its DOS name is another file's");
  found->erase(std::unique(found->begin(), found->end(), same), found->end());
}

// The files (and folders, when asked) a pattern matches; *exact tells a
// pattern without wildcards.
Error collect(const char* pattern, uint8_t asked, std::vector<Found>* found, bool* exact) {
  host::DosPath path;
  if (int err = host::split_dos_path(pattern, &path)) return error_from_errno(err, FileOp::kFind);
  size_t folders = path.names_folder ? path.components.size() : path.components.size() - 1;
  std::string folder;
  if (int err = host::map_folder(path, folders, &folder)) return error_from_errno(err, FileOp::kFind);
  *exact = false;
  if (path.names_folder) return kOk;  // a folder names no file
  *exact = !has_wildcard(path.components.back());
  FcbName wanted = fcb_pattern(path.components.back());
  // A name DOS cannot hold is looked at too, to be named on standard error.
  auto looked_at = [&](const std::string& dos_name) {
    return !is_dos_name(dos_name) || fcb_matches(wanted, fcb_name(dos_name));
  };
  auto take = [&](const host::FolderEntry& e) {
    if (!reportable(folder, e)) return;
    Found f = found_entry(upper_case_name(e.dos_name), e);
    if (asked_for(f.attribute, asked)) found->push_back(std::move(f));
  };
  const bool with_folders = (asked & kDirectory) != 0;
  if (int err = host::list_files(folder, with_folders, looked_at, take))
    return error_from_errno(err == ENOENT ? ENOTDIR : err, FileOp::kFind);
  drop_same_names(folder, found);
  if (with_folders && !host::is_drive_root(path, folders)) {
    std::vector<Found> dots;
    add_dot_entries(folder, wanted, &dots);
    found->insert(found->begin(), dots.begin(), dots.end());
  }
  return kOk;
}

}  // namespace

Error find_first(const char* pattern, uint8_t attributes, FindData* data) {
  if (attributes == kVolume) return kNoMoreFiles;  // a search for the volume label alone: there is none
  std::vector<Found> found;
  bool exact = false;
  if (Error err = collect(pattern, attributes, &found, &exact)) return err;
  if (found.empty()) return exact ? kFileNotFound : kNoMoreFiles;
  fill(data, found[0]);
  data->search_id = ++g_last_id;
  data->index = 1;
  if (found.size() > 1) {
    if (g_searches.size() >= kLiveSearches) g_searches.erase(g_searches.begin());
    g_searches[data->search_id] = std::move(found);
  }
  return kOk;
}

Error find_next(FindData* data) {
  auto it = g_searches.find(data->search_id);
  if (it == g_searches.end()) return kNoMoreFiles;
  if (data->index >= it->second.size()) {
    g_searches.erase(it);
    return kNoMoreFiles;
  }
  fill(data, it->second[data->index++]);
  return kOk;
}

}  // namespace dosrt::dos
