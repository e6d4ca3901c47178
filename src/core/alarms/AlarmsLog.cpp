#include "core/alarms/AlarmsLog.h"

namespace dv {

Q_LOGGING_CATEGORY(lcAlarms, "dv.alarms")

} // namespace dv
