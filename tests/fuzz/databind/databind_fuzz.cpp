// Any file as a bundle: identifying it ends, and every entry the reader
// reports lies inside the file, with its name terminated; the reader's idea
// of where it stands is the stream's; the walk ends within one entry per 24
// bytes; the end of the entries is found inside the file.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "databind/bundle_reader.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/streams.h"

namespace dos = dosrt::dos;
using namespace databind;

namespace {

std::string g_path;

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The reader prints the form line; keep it off the fuzzer's output.
  int null = ::open("/dev/null", O_WRONLY);
  if (null >= 0) ::dup2(null, 1);
  const char* tmp = std::getenv("TMPDIR");
  g_path = std::string(tmp != nullptr ? tmp : "/tmp") + "/databind_fuzz_" + std::to_string(::getpid()) + ".bin";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = ::open(g_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || ::write(fd, data, size) != ssize_t(size)) std::abort();
  ::close(fd);

  BundleStream in = {dos::file_open(g_path.c_str(), "rb"), 0, 0};
  check(in.file != nullptr);
  const int64_t length = int64_t(size);
  if (bundle_open(&in) != kLinkNone) {
    bundle_entry entry;
    size_t entries = 0;
    NextEntry next;
    while ((next = bundle_next_entry(&in, &entry)) == NextEntry::kFound) {
      check(++entries <= size / 24);
      check(in.position == dos::file_tell(in.file));
      check(entry.size >= 0 && in.position + entry.size <= length);
      check(std::memchr(entry.name, '\0', sizeof entry.name) != nullptr);
      check(bundle_skip_to(&in, in.position + entry.size) == 0);
      check(in.position == dos::file_tell(in.file));
    }
  }
  dos::file_close(in.file);

  // The end an extension writes from lies inside the file, where no entry
  // marker stands, behind the magic.
  BundleStream walk = {dos::file_open(g_path.c_str(), "rb"), 0, 0};
  check(walk.file != nullptr);
  bundle_entry last;
  int64_t end = -1;
  LibraryEnd found = bundle_find_end(&walk, &last, &end);
  const bool magic = size >= sizeof kBundleMagic && std::memcmp(data, kBundleMagic, sizeof kBundleMagic) == 0;
  check((found == LibraryEnd::kNoMagic) == !magic);
  if (found == LibraryEnd::kFound)
    check(end >= int64_t(sizeof kBundleMagic) && end <= length && (end == length || data[end] != kEntryMarker));
  dos::file_close(walk.file);
  ::unlink(g_path.c_str());
  return 0;
}
