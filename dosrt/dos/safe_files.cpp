#include "dosrt/dos/safe_files.h"

#include <cerrno>
#include <random>

#include "dosrt/dos/file_errors.h"
#include "dosrt/host/safe_files.h"

namespace dosrt::dos {

namespace {

constexpr int kNameAttempts = 16;

// A suffix that makes a name of its own beside the file it is to replace.
std::string fresh_suffix() {
  static std::mt19937 random{std::random_device{}()};
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix = "-";
  for (int i = 0; i < 6; ++i) suffix += kChars[random() % (sizeof kChars - 1)];
  return suffix;
}

}  // namespace

Error claim_private(const char* path) {
  int err = host::claim_private_file(path);
  return err == 0 ? kOk : err == EWOULDBLOCK ? kAccessDenied : error_from_errno(err, FileOp::kCreate);
}

bool is_claimed(const char* path) { return host::is_claimed_file(path); }

bool is_read_only(const char* path) { return host::is_read_only_file(path); }

Error begin_replacement(const char* path, std::string* fresh) {
  if (host::check_replaceable(path) != 0) return kAccessDenied;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    *fresh = std::string(path) + fresh_suffix();
    int err = host::create_exclusive_file(*fresh);
    if (err == 0) return kOk;
    if (err != EEXIST) return error_from_errno(err, FileOp::kCreate);
  }
  return kAccessDenied;
}

Error finish_replacement(const char* fresh, const char* path) {
  int err = host::replace_by_rename(fresh, path);
  return err == 0 ? kOk : error_from_errno(err, FileOp::kRename);
}

Error commit_file(const char* path) {
  int err = host::commit_file(path);
  return err == 0 ? kOk : error_from_errno(err, FileOp::kWrite);
}

}  // namespace dosrt::dos
