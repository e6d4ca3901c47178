/*
 * Defines the dv.editing logging category that lcEditing names.
 */
#include "gui/editing/EditingLog.h"

namespace dv {

Q_LOGGING_CATEGORY(lcEditing, "dv.editing")

} // namespace dv
