// Every text drvload prints, one function per message, each one print in
// the order the run reaches it.
#pragma once
#include <cstdint>

#include "dosrt/base/memory.h"

namespace drvload {

// The usage shown when the command line is empty, and the refusals before
// any request is handled.
void usage();
void kernel_not_resident();
void option_error();

// The loading line: it begins before the module file is opened and goes
// back to its start once the file is open, so that later output overwrites
// it; the failures end it.
void loading();
void loading_done();
void module_not_found(const char* resolved_name);
void module_cant_open(const char* resolved_name);
void not_enough_memory(int64_t bytes);

// The installation: the refusal, the module's own "$"-ended title, the
// judging of its init result, the registration and the empty line that ends
// an installation which got past the duplicate check and the table.
void already_registered();
void module_title(dosrt::base::FarPtr title);
void channels_available(int16_t channels);
void no_sound_hardware();
void timer_initialised();
void timer_unusable();
void cant_install();
void driver_table_full();
void resident_report(const char* id, uint16_t segment, uint16_t file_size, uint16_t type);
void end_of_installation();

}  // namespace drvload
