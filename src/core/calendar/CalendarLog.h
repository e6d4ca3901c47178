#pragma once

#include <QLoggingCategory>

namespace dv {

// Where the main window's commands report failures they deliberately go
// past (a field a copy cannot take, a cancel after a failed command).
Q_DECLARE_LOGGING_CATEGORY(lcCalendar)

} // namespace dv
