/*
 * Defines the dv.records logging category that the header declares.
 */
#include "core/records/RecordsLog.h"

namespace dv {

Q_LOGGING_CATEGORY(lcRecords, "dv.records")

} // namespace dv
