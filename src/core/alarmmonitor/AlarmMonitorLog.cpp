#include "core/alarmmonitor/AlarmMonitorLog.h"

namespace dv {

// Defines the dv.alarmmonitor category that the monitor's warnings go to.
Q_LOGGING_CATEGORY(lcAlarmMonitor, "dv.alarmmonitor")

} // namespace dv
