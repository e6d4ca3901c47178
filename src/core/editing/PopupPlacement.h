#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace dv {

// Where the date and time dialogs open for an edit box: just below the box,
// or above it when the dialog would pass the bottom of the screen. All
// rectangles are in screen coordinates; screen is the available area.
namespace PopupPlacement {

// The date picker starts at the box's left edge and is pulled back flush
// with the screen's right edge when it would pass it.
QPoint forDate(const QRect &screen, const QRect &box, const QSize &dialog);

// The time dialog is centred horizontally on the screen.
QPoint forTime(const QRect &screen, const QRect &box, const QSize &dialog);

} // namespace PopupPlacement
} // namespace dv
