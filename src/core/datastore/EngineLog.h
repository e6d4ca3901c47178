#pragma once

#include <QLoggingCategory>

namespace dv {

// Where the engine reports errors it deliberately goes past (a background
// poll that the next poll retries, a lock release after the connection died).
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
// Every statement the table cursors run, with its parameters: off unless
// asked for (QT_LOGGING_RULES="dv.engine.sql.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcEngineSql)

} // namespace dv
