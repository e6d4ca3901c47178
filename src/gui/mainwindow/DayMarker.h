#pragma once

#include "gui/common/DayMarkPainter.h"

namespace dv {

class CalendarPanel;

// cal1DrawCell: the day marking of the main window's four calendars, drawn
// while the panel's drawing flag is on, with the panel's current calendar
// keeping its selection colours.
class DayMarker : public DayMarkPainter {
public:
    explicit DayMarker(CalendarPanel &panel);
};

} // namespace dv
