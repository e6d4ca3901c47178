/*
 * Defines the dv.startup logging category that the header declares.
 */
#include "core/startup/StartupLog.h"

namespace dv {

Q_LOGGING_CATEGORY(lcStartup, "dv.startup")

} // namespace dv
