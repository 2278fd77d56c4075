// The DOS services as the programs call them.
#pragma once
#include "dosrt/base/memory.h"
#include "dosrt/base/regs.h"
#include "dosrt/dos/clock.h"
#include "dosrt/dos/console.h"
#include "dosrt/dos/errors.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/memory_services.h"
#include "dosrt/dos/process.h"
#include "dosrt/dos/search.h"
#include "dosrt/dos/streams.h"
#include "dosrt/machine/interrupts.h"
