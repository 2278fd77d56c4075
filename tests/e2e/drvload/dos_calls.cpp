#include "tests/e2e/drvload/dos_calls.h"

#include <cstdio>

namespace dos_calls {

namespace {

void word(std::string* out, uint16_t w) {
  out->push_back(char(w & 0xFF));
  out->push_back(char(w >> 8));
}

bool parse(const std::string& line, Reply* reply) {
  unsigned ah = 0, cf = 0, ax = 0, cx = 0, dx = 0;
  int used = 0;
  if (std::sscanf(line.c_str(), "%2x %1u %4x %4x %4x%n", &ah, &cf, &ax, &cx, &dx, &used) != 5) return false;
  *reply = Reply{uint8_t(ah), cf != 0, uint16_t(ax), uint16_t(cx), uint16_t(dx), line.substr(size_t(used))};
  return true;
}

}  // namespace

std::string script(const std::vector<Call>& calls) {
  std::string out;
  for (const Call& c : calls) {
    out.push_back('C');
    for (uint16_t w : {c.ax, c.bx, c.cx, c.dx}) word(&out, w);
    out.push_back(char(c.flags));
    if (c.flags & kDsDx) out.append(c.text).push_back('\0');
    if (c.flags & kEsDi) out.append(c.second).push_back('\0');
  }
  out.push_back('\0');
  return out;
}

std::vector<Reply> run(const e2e::Scratch& s, const std::vector<Call>& calls, const e2e::Options& options,
                       const std::string& folder, e2e::Result* result) {
  const std::string at = folder.empty() ? "" : folder + "/";
  s.write(at + "CALLS.DAT", script(calls));
  s.write(at + "doscalls.qdr", e2e::read_file(e2e::fixture("doscalls.qdr")));
  // Each run starts from a machine with the kernel and no driver yet.
  if (!s.exists("machine.kernel")) {
    e2e::Options boot;
    boot.env = {{"DOSRT_MACHINE", s.path("machine.kernel").string()}};
    s.run("dosrt", {"kernel"}, boot);
  }
  s.write("machine.run", s.read("machine.kernel"));
  e2e::Options o = options;
  o.env["DOSRT_MACHINE"] = s.path("machine.run").string();
  if (!folder.empty()) o.cwd = folder;
  e2e::Result r = s.run("drvload", {"doscalls.qdr"}, o);
  std::vector<Reply> replies;
  const std::string title = "dos calls\n";
  size_t from = r.out.find(title);
  if (from != std::string::npos) {
    from += title.size();
    Reply reply;
    for (size_t end; replies.size() < calls.size() && (end = r.out.find('\n', from)) != std::string::npos;
         from = end + 1) {
      if (parse(r.out.substr(from, end - from), &reply)) replies.push_back(reply);  // else the driver's own text
    }
  }
  if (result) *result = std::move(r);
  return replies;
}

}  // namespace dos_calls
