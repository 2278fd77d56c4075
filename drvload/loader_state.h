// The loader's state for one run: the force switch, the argument text and
// the load request being handled.
#pragma once
#include "drvload/request_text.h"

// True when a driver whose ID is already registered is installed anyway.
extern bool force_switch;

// The argument text (kArgumentTextSize bytes).
char* argument_text();

// The load request being handled; its option words are what drivers query.
extern LoadRequest current_request;

// Back to program start (state, option words, loaded module), for in-process tests.
void reset_loader_state();
