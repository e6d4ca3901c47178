#include "core/mainwindow/MainWindowCoreLog.h"

namespace dv {

Q_LOGGING_CATEGORY(lcMainWindowCore, "dv.mainwindow")

} // namespace dv
