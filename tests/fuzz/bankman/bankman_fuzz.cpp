// Any file as a sound library and as a sound object, and to dosrt inspect
// (tests/fuzz/inspect_check.h).  The library walk ends,
// and every entry it reports lies inside the file with a size that is not
// negative; an accepted object's size is the file's length, its driver ID at
// most 16 characters, and the stream is back at offset 0.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bankman/format/lis_reader.h"
#include "bankman/format/sbj_reader.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/streams.h"
#include "tests/fuzz/inspect_check.h"

namespace dos = dosrt::dos;
using namespace bankman;

namespace {

std::string g_path;

void check(bool ok) {
  if (!ok) std::abort();
}

void walk_library(int64_t length) {
  dos::File* file = dos::file_open(g_path.c_str(), "rb");
  check(file != nullptr);
  RecordStream in(file);
  LisVersion version;
  if (lis_read_header(in, &version) == LisHeader::kOk) {
    lis_entry entry;
    size_t entries = 0;
    NextEntry next;
    while ((next = lis_next_entry(in, &entry)) == NextEntry::kEntry) {
      check(++entries <= size_t(length) / 34);
      int64_t object = in.position();
      check(object == dos::file_tell(file));
      check(entry.size() >= 0 && object + entry.size() <= length);
      char name[lis_entry::kNameSize + 1], id[lis_entry::kIdSize + 1];
      entry.name(name);
      entry.driver_id(id);
      check(std::strlen(name) <= lis_entry::kNameSize && std::strlen(id) <= lis_entry::kIdSize);
      check(in.skip(entry.size()));
    }
  }
  dos::file_close(file);
}

void read_object(int64_t length) {
  dos::File* in = dos::file_open(g_path.c_str(), "rb");
  check(in != nullptr);
  lis_entry entry{};
  if (sbj_read_header(in, &entry) == SbjHeader::kOk) {
    check(entry.size() == length && dos::file_tell(in) == 0);
    char id[lis_entry::kIdSize + 1];
    entry.driver_id(id);
    check(std::strlen(id) <= lis_entry::kIdSize);
  }
  dos::file_close(in);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  g_path = std::string(tmp != nullptr ? tmp : "/tmp") + "/bankman_fuzz_" + std::to_string(::getpid()) + ".bin";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = ::open(g_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || ::write(fd, data, size) != ssize_t(size)) std::abort();
  ::close(fd);
  walk_library(int64_t(size));
  read_object(int64_t(size));
  fuzz_inspect::check_inspect(g_path.c_str(), int64_t(size));
  ::unlink(g_path.c_str());
  return 0;
}
