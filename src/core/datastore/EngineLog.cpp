#include "core/datastore/EngineLog.h"

namespace dv {

Q_LOGGING_CATEGORY(lcEngine, "dv.engine")

} // namespace dv
