// The regular files and folders of a host folder, for the DOS directory
// search.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace dosrt::host {

struct FolderEntry {
  std::string host_name;  // as the host spells it
  std::string dos_name;   // the same in CP932; empty when the code page cannot hold it
  uint64_t size = 0;
  int64_t mtime = 0;      // seconds since the epoch
  bool folder = false;
  bool writable = false;  // not read-only (see permissions.h); a folder is always writable
  uint8_t kept = 0;       // hidden, system and archive (attributes.h)
  uint64_t device = 0, inode = 0;
};

// Hands take each regular file of a folder, and each folder in it when
// folders is set (symbolic links followed), whose DOS name wanted accepts
// (it sees dos_name only); names that start with "." are hidden.  0 or an
// errno value.
int list_files(const std::string& host_folder, bool folders,
               const std::function<bool(const std::string& dos_name)>& wanted,
               const std::function<void(const FolderEntry&)>& take);

// The entry of a folder itself (host_folder, or its parent with "/.."
// after it): its time and kept attributes.  0 or an errno value.
int folder_entry(const std::string& host_folder, FolderEntry* entry);

}  // namespace dosrt::host
