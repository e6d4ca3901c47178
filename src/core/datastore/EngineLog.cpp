/*
 * Defines both engine categories; the SQL one logs from warnings only.
 */
#include "core/datastore/EngineLog.h"

namespace dv {

Q_LOGGING_CATEGORY(lcEngine, "dv.engine")
Q_LOGGING_CATEGORY(lcEngineSql, "dv.engine.sql", QtWarningMsg)

} // namespace dv
