// Any file as a bundle: identifying it ends, and every entry the reader
// reports lies inside the file, with its name terminated; the reader's idea
// of where it stands is the stream's; the walk ends within one entry per 24
// bytes; the end of the entries is found inside the file.  dosrt inspect
// reads it too (tests/fuzz/inspect_check.h).
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "databind/format/bundle_reader.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/streams.h"
#include "tests/fuzz/inspect_check.h"

namespace dos = dosrt::dos;
using namespace databind;

namespace {

std::string g_path;

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  g_path = std::string(tmp != nullptr ? tmp : "/tmp") + "/databind_fuzz_" + std::to_string(::getpid()) + ".bin";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = ::open(g_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || ::write(fd, data, size) != ssize_t(size)) std::abort();
  ::close(fd);

  dos::File* file = dos::file_open(g_path.c_str(), "rb");
  check(file != nullptr);
  RecordStream in(file);
  const int64_t length = int64_t(size);
  if (bundle_form_link(bundle_open(&in)) != kLinkNone) {
    bundle_entry entry;
    size_t entries = 0;
    NextEntry next;
    while ((next = bundle_next_entry(&in, &entry)) == NextEntry::kFound) {
      check(++entries <= size / 24);
      check(in.position() == dos::file_tell(file));
      check(entry.size >= 0 && in.position() + entry.size <= length);
      check(std::memchr(entry.name, '\0', sizeof entry.name) != nullptr);
      check(in.skip(entry.size));
      check(in.position() == dos::file_tell(file));
    }
  }
  dos::file_close(file);

  // The end an extension writes from lies inside the file, where no entry
  // marker stands, behind the magic.
  dos::File* walked = dos::file_open(g_path.c_str(), "rb");
  check(walked != nullptr);
  RecordStream walk(walked);
  bundle_entry last;
  int64_t end = -1;
  LibraryEnd found = bundle_find_end(&walk, &last, &end);
  const bool magic = size >= sizeof kBundleMagic && std::memcmp(data, kBundleMagic, sizeof kBundleMagic) == 0;
  check((found == LibraryEnd::kNoMagic) == !magic);
  if (found == LibraryEnd::kFound)
    check(end >= int64_t(sizeof kBundleMagic) && end <= length && (end == length || data[end] != kEntryMarker));
  dos::file_close(walked);
  fuzz_inspect::check_inspect(g_path.c_str(), length);
  ::unlink(g_path.c_str());
  return 0;
}
