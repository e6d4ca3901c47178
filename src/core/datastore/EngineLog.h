#pragma once

#include <QLoggingCategory>

namespace dv {

// Where the engine reports errors it deliberately goes past (a background
// poll that the next poll retries, a lock release after the connection died).
Q_DECLARE_LOGGING_CATEGORY(lcEngine)

} // namespace dv
