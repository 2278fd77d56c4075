// Turning a loaded module into a resident, registered driver.
#pragma once

namespace drvload {

// Refuses a module whose ID is registered (unless the force switch is set),
// prints its title, runs its init entry with interrupt 51h served, judges
// the result by the driver type, registers the module with the kernel and
// keeps its block resident, printing each step's message.  True when the
// driver ended registered.
bool install_module();

}  // namespace drvload
