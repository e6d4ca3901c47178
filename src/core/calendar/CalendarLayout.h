#pragma once

#include <QRect>
#include <array>
#include <optional>

namespace dv {

// Where the four month calendars and the navigator sit in the left part of
// the main window's upper section, and how much each calendar shows at that
// size. Computed from the two splitter positions (the section is split1 wide
// and split2 high).
struct CalendarLayout {
    std::array<QRect, 4> calendars; // cal1 top left, cal2 top right, cal3, cal4
    QRect navigator;
    bool navigatorVisible = true;
    bool showWeekdayHeader = true;
    bool showLabels = true; // month and year above the cells
    bool loweredCellBevel = false;
    bool raisedLabels = true;
    int fontSize = 0; // point size of every calendar font; 0 = leave as is
};

// optionsFontSize: the size of the options' calendar font, or nullopt while
// the options do not exist yet.
CalendarLayout computeCalendarLayout(int split1Position, int split2Position, int navigatorHeight,
                                     std::optional<int> optionsFontSize);

} // namespace dv
