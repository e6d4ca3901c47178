#pragma once

#include <QLoggingCategory>

namespace dv {

// Where the alarm file rebuild reports its failures: a file that cannot be
// written, alarms that cannot be read, a handle that cannot be closed.
Q_DECLARE_LOGGING_CATEGORY(lcAlarms)

} // namespace dv
