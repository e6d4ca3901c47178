#include "gui/mainwindow/MainWindowLog.h"

namespace dv {

Q_LOGGING_CATEGORY(lcMainWindow, "dv.mainwindow")

} // namespace dv
