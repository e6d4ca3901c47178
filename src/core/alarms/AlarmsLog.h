#pragma once

#include <QLoggingCategory>

namespace dv {

// Where the alarm file rebuild reports failures it deliberately goes past
// (a handle that cannot be closed afterwards).
Q_DECLARE_LOGGING_CATEGORY(lcAlarms)

} // namespace dv
