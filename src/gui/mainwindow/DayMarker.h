#pragma once

#include "core/datastore/Table.h"
#include "gui/common/MonthCalendar.h"

#include <memory>

namespace dv {

class CalendarPanel;
class HolidayLookupBatch;

// cal1DrawCell: colours every day cell of the four calendars from the store
// as it is now (no cache): holidays in the holiday colours, days with
// pending tasks in the "Not Done" colours, days whose visible tasks are all
// done in the "Done" colours. Days of the neighbouring months keep the
// calendar's own colours, and the current calendar's selected day its
// selection colours.
class DayMarker : public CalendarCellPainter {
public:
    explicit DayMarker(CalendarPanel &panel);
    ~DayMarker() override;

    // The colour handle (events on the date-and-time index, read through the
    // filter and the private rule); nullptr while the store is not open.
    void setColorHandle(Table *handle) { m_handle = handle; }
    // The holiday table (the shared handle on its primary key); nullptr: no holidays.
    void setHolidayHandle(Table *handle) { m_holidays = handle; }
    // Whether the options exist yet (cells are left alone before).
    void setOptionsReady(bool ready) { m_optionsReady = ready; }

    // A repaint asks about many days: the holiday rules are checked against
    // the store once per repaint (a lookup batch), and the tasks of all the
    // month's days are read together (one statement rather than one per
    // day, which matters on a database server).
    void beginPaint(MonthCalendar &calendar) override;
    void drawCell(MonthCalendar &calendar, CalendarCell &cell) override;
    void endPaint(MonthCalendar &calendar) override;
    // A day's hint names its holidays for the user.
    QString cellToolTip(MonthCalendar &calendar, const QDate &date, bool inMonth) override;

private:
    bool holidaysWanted() const;
    bool tasksReadable() const;

    CalendarPanel &m_panel;
    Table *m_handle = nullptr;
    Table *m_holidays = nullptr;
    std::unique_ptr<HolidayLookupBatch> m_batch; // while a calendar paints
    QHash<QDate, int> m_statuses;                // while a calendar paints
    bool m_optionsReady = false;
};

// "Holiday: Christmas Day", or "Holidays: " and the names, from findHolidays'
// list (name, a tab, Who text); each name once. Empty for no holiday.
QString holidayHint(const QStringList &found);

} // namespace dv
