// The end of every run: the DOS process ends, the machine is kept, the host
// process exits.
#include <cstdio>
#include <cstdlib>

#include "dosrt/dos/console.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/process.h"
#include "dosrt/dos/streams.h"
#include "dosrt/host/console_out.h"
#include "dosrt/machine/dos_tables.h"
#include "dosrt/machine/image.h"
#include "dosrt/machine/trace.h"

namespace dosrt::dos {

void close_all_files() {
  close_all_streams();
  close_all_handles();
}

void terminate(int status) {
  // A second call (from a service that failed while the first one ran) only exits.
  static bool ending = false;
  if (!ending) {
    ending = true;
    machine::clear_in_dos();  // the function that ends the program never returns
    close_all_files();
    console_flush();
    end_process(current_psp());
    if (machine::persistent_machine_held_exclusively()) machine::commit_persistent_machine();
    // The file work is done whatever became of the output; a run whose
    // output was lost does not end as a success.
    status = host::settle_stdout(status);
  }
  machine::trace_flush();
  std::fflush(stdout);
  std::fflush(stderr);
  // _Exit: no atexit handler or static destructor runs after the machine is kept.
  std::_Exit(status & 0xFF);
}

}  // namespace dosrt::dos
