#include "dosrt/host/faults.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dosrt/base/fatal.h"
#include "dosrt/host/host_env.h"

namespace dosrt::host {

namespace {

struct Faults {
  bool loaded = false;
  std::vector<uint64_t> fail_at[3];  // per FaultOp: the operation numbers that fail
  uint64_t count[3] = {};
  bool disk_limited = false;
  uint64_t disk_left = 0;  // bytes the disk still takes under write-after
};

Faults g_faults;

bool parse_count(std::string_view text, uint64_t* value) {
  if (text.empty() || text.size() > 18) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + uint64_t(c - '0');
  }
  *value = v;
  return true;
}

void parse_item(std::string_view item) {
  size_t colon = item.find(':');
  uint64_t n = 0;
  if (colon == std::string_view::npos || !parse_count(item.substr(colon + 1), &n))
    base::fatal("DOSRT_FAULT: bad item \"" + std::string(item) + "\" (expected <op>:<number>)");
  std::string_view op = item.substr(0, colon);
  if (op == "write-after") {
    g_faults.disk_limited = true;
    g_faults.disk_left = n;
    return;
  }
  int index = op == "open" ? 0 : op == "create" ? 1 : op == "write" ? 2 : -1;
  if (index < 0 || n == 0)
    base::fatal("DOSRT_FAULT: bad item \"" + std::string(item) +
                "\" (op is open, create, write or write-after; counts start at 1)");
  g_faults.fail_at[index].push_back(n);
}

void ensure_loaded() {
  if (!g_faults.loaded) load_faults();
}

bool counts_as_failure(FaultOp op) {
  int index = static_cast<int>(op);
  uint64_t number = ++g_faults.count[index];
  for (uint64_t n : g_faults.fail_at[index])
    if (n == number) return true;
  return false;
}

}  // namespace

void load_faults() {
  g_faults = Faults{};
  g_faults.loaded = true;
  const char* setting = host_setting("DOSRT_FAULT");
  if (!setting) return;
  std::string_view rest(setting);
  while (!rest.empty()) {
    size_t comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    if (!item.empty()) parse_item(item);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
}

bool fault_refuses(FaultOp op) {
  ensure_loaded();
  return counts_as_failure(op);
}

int fault_refuses_reserve(uint64_t n) {
  ensure_loaded();
  if (g_faults.disk_limited && n > g_faults.disk_left) return ENOSPC;
  for (uint64_t number : g_faults.fail_at[static_cast<int>(FaultOp::kWrite)])
    if (number > g_faults.count[static_cast<int>(FaultOp::kWrite)]) return EOPNOTSUPP;
  return 0;
}

bool faults_set() {
  ensure_loaded();
  for (const auto& numbers : g_faults.fail_at)
    if (!numbers.empty()) return true;
  return g_faults.disk_limited;
}

bool fault_fails_write(size_t n, size_t* taken) {
  ensure_loaded();
  *taken = 0;
  if (counts_as_failure(FaultOp::kWrite)) return true;
  if (!g_faults.disk_limited) {
    *taken = n;
    return false;
  }
  *taken = n < g_faults.disk_left ? n : size_t(g_faults.disk_left);
  g_faults.disk_left -= *taken;
  return *taken < n;
}

}  // namespace dosrt::host
