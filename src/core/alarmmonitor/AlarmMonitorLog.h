#pragma once

#include <QLoggingCategory>

namespace dv {

// What the alarm monitor reports: lines of the alarm file it skipped, a
// state file it could not write.
Q_DECLARE_LOGGING_CATEGORY(lcAlarmMonitor)

} // namespace dv
