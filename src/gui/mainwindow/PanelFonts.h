#pragma once

#include <QFont>

namespace dv {

// The main window's panels draw their titles in fixed pixel sizes, so they
// keep their look whatever the desktop's font settings are.

// The day and to-do titles: Times New Roman, 21 pixels.
QFont panelTitleFont();
// The day preview's date lines: Arial bold, 15 pixels.
QFont previewHeaderFont();

} // namespace dv
