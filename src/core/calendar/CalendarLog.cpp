/*
 * Defines the lcCalendar logging category under the name "dv.mainwindow".
 */
#include "core/calendar/CalendarLog.h"

namespace dv {

Q_LOGGING_CATEGORY(lcCalendar, "dv.mainwindow")

} // namespace dv
