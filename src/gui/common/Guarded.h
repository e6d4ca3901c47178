#pragma once

#include "core/common/Prompter.h"
#include "core/datastore/EngineError.h"

namespace dv {

// Runs fn; a table-engine error that no rule handled reaches the user as the
// engine's own message. Returns whether fn ran to its end.
template<typename Fn>
bool guarded(Fn &&fn)
{
    try {
        fn();
        return true;
    } catch (const EngineError &e) {
        ShowError(e.message());
        return false;
    }
}

} // namespace dv
