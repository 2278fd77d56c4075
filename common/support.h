// The support library: DOS memory blocks, configuration text, character
// search, backslashes, DOS paths and numbers.
#pragma once
#include "common/backslash.h"
#include "common/block_alloc.h"
#include "common/change_extension.h"
#include "common/char_search.h"
#include "common/config_text.h"
#include "common/dospath.h"
#include "common/parse_number.h"
