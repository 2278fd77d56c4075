// The loader's state for one run: the force switch, the argument text and
// the load request being handled.  It is static, as the DOS program's was,
// because the interrupt 51h handler reaches it from inside a driver's init
// call, with nothing but the registers handed over: the option words the
// queries read lie in the argument text.  The main sequence is the one
// writer; reset_loader_state puts it all back for in-process tests.
#pragma once
#include "drvload/request_text.h"

namespace drvload {

// True when a driver whose ID is already registered is installed anyway.
extern bool force_switch;

// The argument text (kArgumentTextSize bytes).
char* argument_text();

// The load request being handled; its option words are what drivers query.
extern LoadRequest current_request;

// Back to program start (state, option words, loaded module), for in-process tests.
void reset_loader_state();

}  // namespace drvload
