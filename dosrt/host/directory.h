// The regular files of a host folder, for the DOS directory search.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dosrt::host {

struct FolderEntry {
  std::string host_name;  // as the host spells it
  std::string dos_name;   // the same in CP932; empty when the code page cannot hold it
  uint64_t size = 0;
  int64_t mtime = 0;      // seconds since the epoch
  bool writable = false;  // not read-only (see permissions.h)
};

// Lists the regular files of a folder (symbolic links followed); names that
// start with "." are hidden.  0 or an errno value.
int list_files(const std::string& host_folder, std::vector<FolderEntry>* out);

}  // namespace dosrt::host
