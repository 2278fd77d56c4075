// Command e: the library behind the executable, undone when it fails midway.
#include <cstdint>
#include <cstring>

#include "common/block_alloc.h"
#include "databind/buffers.h"
#include "databind/commands.h"
#include "databind/diagnostic.h"
#include "databind/format/bound_writer.h"
#include "databind/format/bundle_format.h"
#include "databind/messages.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/no_follow.h"
#include "dosrt/dos/safe_files.h"
#include "dosrt/dos/streams.h"

namespace databind {

namespace dos = dosrt::dos;

namespace {

// True when the file behind handle begins with the n bytes of head.
bool begins_with(uint16_t handle, const char* head, size_t n) {
  char got[sizeof kBundleMagic] = {};
  size_t read = 0;
  int64_t start;
  return n <= sizeof got && dos::seek(handle, 0, dos::kSeekSet, &start) == dos::kOk &&
         dos::read(handle, got, n, &read) == dos::kOk && read == n && std::memcmp(got, head, n) == 0;
}

// Any file binds to any file; arguments that look the wrong way round are
// bound as given, with a note, since the trailer keeps the first file's
// former length and so loses nothing.
void note_if_swapped(const char* executable, uint16_t exe, const char* library, uint16_t lib) {
  const char* why = nullptr;
  if (begins_with(exe, kBundleMagic, sizeof kBundleMagic))
    why = begins_with(lib, "MZ", 2) ? "the first file begins with the bundle magic and the second with \"MZ\""
                                    : "the first file begins with the bundle magic";
  else if (begins_with(lib, "MZ", 2))
    why = "the second file begins with \"MZ\"";
  if (why)
    note("%s, %s: %s, so the arguments may be swapped (the program comes first); bound as given", executable,
         library, why);
}

int64_t length_of(uint16_t handle) {
  int64_t length = -1;
  return dos::seek(handle, 0, dos::kSeekEnd, &length) == dos::kOk ? length : -1;
}

// Binds with both files open; the executable stands at its end.
CommandResult bind_open_files(const char* executable, uint16_t exe, uint16_t lib, dosrt::base::FarPtr buffer) {
  int64_t exe_length = length_of(exe);
  int64_t lib_length = length_of(lib);
  int64_t start = 0;
  if (exe_length < 0 || exe_length > INT32_MAX) {
    note("%s: the executable's length does not fit the bind trailer", executable);
    return fail(cant_update_executable);
  }
  if (lib_length < 0 || dos::seek(lib, 0, dos::kSeekSet, &start) != dos::kOk) return fail(bad_file_name);
  binding(executable, lib_length, exe_length);
  BindResult result = bundle_bind(exe, lib, buffer, exe_length, lib_length, piece_mark);
  if (result == BindResult::kDone) return CommandResult::kDone;
  dos::close(exe);
  bool undone = dos::set_file_length(executable, exe_length) == dos::kOk;
  note("%s: %s; %s", executable, result == BindResult::kReadFailed ? "reading the library failed" : "the disk is full",
       undone ? "the executable is as it was" : "the executable could not be cut back to its old length");
  return CommandResult::kFatal;
}

}  // namespace

CommandResult command_bind(const char* executable, const char* library) {
  dosrt::base::FarPtr buffer = block_alloc(kBindBlockSize);
  if (buffer.is_null()) return fail(not_enough_memory);
  uint16_t exe, lib;
  dos::lock_for_change(executable);
  if (dos::open(executable, dos::kReadWrite, &exe) != dos::kOk) return fail_because(cant_update_executable, executable);
  if (dos::open(library, dos::kRead, &lib) != dos::kOk) return fail_because(bad_file_name, library);
  note_if_swapped(executable, exe, library, lib);
  CommandResult result = bind_open_files(executable, exe, lib, buffer);
  if (result != CommandResult::kDone) return result;
  dos::close(exe);
  dos::close(lib);
  bound();
  block_free(buffer);
  return CommandResult::kDone;
}

}  // namespace databind
