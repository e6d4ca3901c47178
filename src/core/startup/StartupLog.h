#pragma once

#include <QLoggingCategory>

namespace dv {

// Where login and start-up report failures they deliberately go past (a
// logout stamp that must not stop the program from closing).
Q_DECLARE_LOGGING_CATEGORY(lcStartup)

} // namespace dv
