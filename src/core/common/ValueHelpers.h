#pragma once
// The small helpers the whole program shares: keys, durations, relative
// dates, calendar arithmetic, text and path helpers, and the message boxes.
#include "core/common/DateHelpers.h"
#include "core/common/PathHelpers.h"
#include "core/common/Prompter.h"
#include "core/common/Recno.h"
#include "core/common/TextHelpers.h"
