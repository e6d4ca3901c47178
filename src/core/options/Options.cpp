#include "core/options/Options.h"

namespace dv {

Options &Options::current()
{
    static Options options;
    return options;
}

} // namespace dv
