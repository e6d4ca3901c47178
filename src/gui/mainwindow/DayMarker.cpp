#include "gui/mainwindow/DayMarker.h"

#include "core/common/Session.h"
#include "core/mainwindow/DayMarking.h"
#include "core/mainwindow/MonthHolidays.h"
#include "core/options/Options.h"
#include "gui/mainwindow/CalendarPanel.h"

namespace dv {

DayMarker::DayMarker(CalendarPanel &panel)
    : m_panel(panel)
{
}

void DayMarker::beginPaint(MonthCalendar &calendar)
{
    m_holidayDays.reset();
    if (!m_optionsReady || !m_panel.drawingEnabled() || !Options::current().colorHolidays || !m_holidays
        || !m_holidays->isOpen())
        return;
    try {
        m_holidayDays = HolidayDaysOfMonth(*m_holidays, CurrentUserId(), calendar.year(), calendar.month());
    } catch (const EngineError &) {
        // Unreadable holidays leave the days unmarked.
    }
}

void DayMarker::drawCell(MonthCalendar &calendar, CalendarCell &cell)
{
    if (!m_optionsReady || !m_panel.drawingEnabled() || !m_handle || !m_handle->isOpen())
        return; // the calendar's own colours until the store and options are there
    if (!cell.inMonth || !cell.date.isValid())
        return;
    const Options &o = Options::current();
    const bool holiday = o.colorHolidays && m_holidayDays.test(size_t(cell.day));
    int status = NoMarking;
    try {
        status = DayTaskStatus(*m_handle, cell.date, o, m_accepts);
    } catch (const EngineError &) {
        // A store that cannot be read while painting leaves the day unmarked.
    }
    const CellColours c = DayCellColours(o, holiday, status, calendar.palette().color(QPalette::Button),
                                         calendar.palette().color(QPalette::WindowText));
    // The current calendar's selected day keeps the selection colours.
    if (cell.selected && &calendar == m_panel.currentCalendar())
        return;
    cell.fill = c.fill;
    cell.text = c.text;
}

} // namespace dv
