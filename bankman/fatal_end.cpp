#include "bankman/fatal_end.h"

#include <string>

#include "dosrt/dos/process.h"

namespace bankman {

namespace dos = dosrt::dos;

namespace {

// Static: the end is reached from any step of the run, and the process then
// exits without unwinding, so what it takes away must be known here.
std::string leftover_path;
dos::PrivateFile* claimed = nullptr;

}  // namespace

void remove_leftover_at_end(const char* temporary_path) { leftover_path = temporary_path; }

void discard_at_end(dos::PrivateFile* temporary) { claimed = temporary; }

void fatal_end() {
  if (claimed != nullptr)
    claimed->discard();
  else if (!leftover_path.empty())
    dos::remove_leftover(leftover_path.c_str());
  dos::terminate(1);
}

}  // namespace bankman
