/*
 * Marks month-calendar cells from task and holiday data read at paint time. beginPaint sets up
 * state for one repaint: a holiday lookup batch, and the task statuses of every day of the shown
 * month read together. endPaint discards both. drawCell falls back to a read for the single day
 * when that day is missing from the month map. Each read catches EngineError, logs it under
 * dv.calendar.marks and leaves the cell or hint unmarked. Nothing is painted until the options are
 * ready, the owner allows drawing and the colour handle is open.
 */
#include "gui/common/DayMarkPainter.h"

#include "core/calendar/DayMarking.h"
#include "core/common/Session.h"
#include "core/holidays/HolidayFinder.h"
#include "core/options/Options.h"

#include <QLoggingCategory>

namespace dv {

namespace {
Q_LOGGING_CATEGORY(lcDayMarks, "dv.calendar.marks")
}

DayMarkPainter::DayMarkPainter(Owner owner) : m_owner(std::move(owner)) {}

DayMarkPainter::~DayMarkPainter() = default;

// An owner that gives no drawingEnabled function counts as always allowing drawing.
bool DayMarkPainter::drawing() const { return m_optionsReady && (!m_owner.drawingEnabled || m_owner.drawingEnabled()); }

bool DayMarkPainter::holidaysWanted() const
{
    return drawing() && Options::current().colorHolidays && m_holidays && m_holidays->isOpen();
}

bool DayMarkPainter::tasksReadable() const { return drawing() && m_handle && m_handle->isOpen(); }

void DayMarkPainter::beginPaint(MonthCalendar &calendar)
{
    // The batch is kept until endPaint, so it spans every drawCell call of this repaint.
    if (holidaysWanted())
        m_batch = std::make_unique<HolidayLookupBatch>(*m_holidays);
    // Cleared first, so a repaint whose read is skipped or fails never reuses the previous month's
    // statuses.
    m_statuses.clear();
    const QDate shown = calendar.date();
    if (!tasksReadable() || !shown.isValid())
        return;
    QList<QDate> days;
    // For example, a calendar showing February 2024 gives 29 dates, from the 1st to the 29th.
    for (int day = 1; day <= shown.daysInMonth(); ++day)
        days << QDate(shown.year(), shown.month(), day);
    try {
        m_statuses = dayTaskStatuses(*m_handle, days, Options::current(), {});
    } catch (const EngineError &e) {
        // Each cell asks on its own (and stays unmarked if that fails too).
        qCWarning(lcDayMarks) << "month status read failed, days asked one by one:" << e.message();
    }
}

void DayMarkPainter::endPaint(MonthCalendar &)
{
    m_batch.reset();
    m_statuses.clear();
}

void DayMarkPainter::drawCell(MonthCalendar &calendar, CalendarCell &cell)
{
    if (!tasksReadable())
        return; // the calendar's own colours until the store and options are there
    if (!cell.inMonth || !cell.date.isValid())
        return;
    const Options &o = Options::current();
    bool holiday = false;
    try {
        holiday = holidaysWanted() && !findHolidays(*m_holidays, currentUserId(), true, nullptr, cell.date).isEmpty();
    } catch (const EngineError &e) {
        // Unreadable holidays leave the day unmarked.
        qCWarning(lcDayMarks) << "holidays unreadable while painting:" << e.message();
    }
    // NoMarking is the default; if the single-day read below also fails, the day stays NoMarking.
    int status = m_statuses.value(cell.date, NoMarking);
    if (!m_statuses.contains(cell.date)) {
        try {
            status = dayTaskStatus(*m_handle, cell.date, o, {});
        } catch (const EngineError &e) {
            // A store that cannot be read while painting leaves the day unmarked.
            qCWarning(lcDayMarks) << "day status unreadable while painting:" << e.message();
        }
    }
    const CellColours c = dayCellColours(o, holiday, status, calendar.palette().color(QPalette::Button),
                                         calendar.palette().color(QPalette::WindowText));
    // The current calendar's selected day keeps the selection colours (and
    // the holiday corner).
    cell.mark = c.mark;
    // The mark is set before this return, so the selected day of the current calendar keeps its
    // holiday corner while its fill and text stay the selection colours.
    if (cell.selected && m_owner.currentCalendar && &calendar == m_owner.currentCalendar())
        return;
    cell.fill = c.fill;
    cell.text = c.text;
}

QString DayMarkPainter::cellToolTip(MonthCalendar &, const QDate &date, bool inMonth)
{
    if (!inMonth || !holidaysWanted())
        return {};
    QStringList found;
    try {
        findHolidays(*m_holidays, currentUserId(), false, &found, date);
    } catch (const EngineError &e) {
        qCWarning(lcDayMarks) << "holidays unreadable for a hint:" << e.message();
        return {};
    }
    return holidayHint(found);
}

// Takes the text before the first tab, trimmed, and keeps each non-empty name once in first-seen
// order; for example, two entries naming "Christmas Day" give "Holiday: Christmas Day".
QString holidayHint(const QStringList &found)
{
    QStringList names;
    for (const QString &entry : found) {
        const QString name = entry.section(QLatin1Char('\t'), 0, 0).trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    if (names.isEmpty())
        return {};
    return (names.size() == 1 ? QStringLiteral("Holiday: ") : QStringLiteral("Holidays: ")) +
           names.join(QStringLiteral(", "));
}

} // namespace dv
