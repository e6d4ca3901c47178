#pragma once

#include <QLoggingCategory>

namespace dv {

// Where the main window reports errors it deliberately goes past (a repaint
// or a preview that cannot read the store shows less, and the next one tries
// again).
Q_DECLARE_LOGGING_CATEGORY(lcMainWindow)

} // namespace dv
