#include "gui/mainwindow/DayMarker.h"

#include "gui/mainwindow/CalendarPanel.h"

namespace dv {

DayMarker::DayMarker(CalendarPanel &panel)
    : DayMarkPainter({.drawingEnabled = [&panel] { return panel.drawingEnabled(); },
                      .currentCalendar = [&panel]() -> const MonthCalendar * { return panel.currentCalendar(); }})
{}

} // namespace dv
