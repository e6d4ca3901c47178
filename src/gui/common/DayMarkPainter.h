#pragma once

#include "core/datastore/Table.h"
#include "gui/common/MonthCalendar.h"

#include <QHash>
#include <functional>
#include <memory>

namespace dv {

class HolidayLookupBatch;

// Colours every day cell of a set of month calendars from the store as it
// is now (no cache): holidays in the holiday colours, days with pending tasks
// in the "Not Done" colours, days whose visible tasks are all done in the
// "Done" colours. Days of the neighbouring months keep the calendar's own
// colours, and the current calendar's selected day its selection colours.
// The main window's calendars and the year view paint with it.
class DayMarkPainter : public CalendarCellPainter {
public:
    // What the calendars' owner tells the painter: whether cells are marked
    // now (off while the calendars are re-dated or laid out), and which
    // calendar holds the selected date.
    struct Owner {
        std::function<bool()> drawingEnabled;
        std::function<const MonthCalendar *()> currentCalendar;
    };
    explicit DayMarkPainter(Owner owner);
    ~DayMarkPainter() override;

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
    bool drawing() const;
    bool holidaysWanted() const;
    bool tasksReadable() const;

    Owner m_owner;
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
