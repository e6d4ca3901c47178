/*
 * Derives the rectangles of the four calendars and the navigator from the splitter positions, then
 * chooses what each calendar shows from the resulting calendar height h.
 */
#include "core/calendar/CalendarLayout.h"

namespace dv {

CalendarLayout computeCalendarLayout(int split1Position, int split2Position, int navigatorHeight,
                                     std::optional<int> optionsFontSize)
{
    CalendarLayout l;
    // Example: split1 201 gives w 100, calendars at x 0 and 99, together 199 wide, as is the
    // navigator.
    const int w = (split1Position - 1) / 2;
    int h = (split2Position - navigatorHeight - 5) / 2;
    // Example: split2 300 with a 120 navigator gives h 87, so the navigator hides and h becomes
    // 147.
    l.navigatorVisible = h > 90;
    if (!l.navigatorVisible)
        h = (split2Position - 5) / 2;
    // Neighbouring calendars overlap by one pixel so that their bevels meet.
    l.calendars[0] = QRect(0, 0, w, h);
    l.calendars[1] = QRect(w - 1, 0, w, h);
    l.calendars[2] = QRect(0, h - 1, w, h);
    l.calendars[3] = QRect(w - 1, h - 1, w, h);
    const int navTop = 2 * h - 1 + 1;
    l.navigator = QRect(0, navTop, 2 * w - 1, navigatorHeight);

    l.showWeekdayHeader = h > 106;
    l.showLabels = h > 50;
    l.loweredCellBevel = h > 106;
    if (h < 50) {
        l.raisedLabels = false;
        l.fontSize = 4;
    } else if (h > 74) {
        l.raisedLabels = true;
        l.fontSize = optionsFontSize.value_or(0);
    } else {
        l.raisedLabels = false;
        l.fontSize = 6;
    }
    return l;
}

} // namespace dv
