/*
 * Supplies the web calendar's day texts and detail lines from the events and holidays tables; the
 * two provider lambdas hand them to WebCalendarWriter. Tasks are read one month at a time into a
 * cache keyed by day of month. The first request for a date outside the cached month rereads the
 * month through the filter as it stands at that moment, and later dates of the same month reuse
 * the cache. The tables are opened on first use and kept for the object's life.
 */
#include "core/exchange/WebCalendarSource.h"

#include "core/common/Session.h"
#include "core/datastore/Table.h"
#include "core/editing/TaskTexts.h"
#include "core/filters/CompiledFilter.h"
#include "core/holidays/HolidayFinder.h"
#include "core/records/Tables.h"

#include <QLocale>
#include <QRegularExpression>

namespace dv {

namespace {

namespace E = Fields::Events;

QString boolText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

// The description as plain text, each line escaped, joined by line breaks.
QString notesHtml(const QString &stored)
{
    // Splits on CR LF, CR or LF and drops trailing lines that are blank or only whitespace, so
    // notes ending in breaks add no empty <br>. Empty notes give an empty string.
    QStringList lines = TaskTexts::plainNotes(stored).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        line = WebCalendar::htmlText(line);
    return lines.join(QStringLiteral("<br>"));
}

} // namespace

// Without a filter, the object's own m_privacyOnly settings are used; a given filter is only
// pointed to.
WebCalendarSource::WebCalendarSource(Store &store, const FilterSettings *filter)
    : m_store(store), m_filter(filter ? filter : &m_privacyOnly)
{}

WebCalendarSource::~WebCalendarSource() = default;

QString WebCalendarSource::longTimeText(const QTime &time)
{
    if (!time.isValid())
        return {};
    // The locale's long form names the time zone, which a page does not.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    // Removes each run of t's, with the blanks before it, which is the time zone field of a Qt
    // time format. For example, "HH:mm:ss t" becomes "HH:mm:ss".
    const QString format = QLocale().timeFormat(QLocale::LongFormat).remove(zone).trimmed();
    return QLocale().toString(time, format);
}

// m_month is set only after the loop, so a month counts as read only once all of its tasks are in.
// The filter is compiled again on each read; records without a valid date are skipped.
void WebCalendarSource::readMonth(const QDate &date)
{
    const QDate first(date.year(), date.month(), 1);
    m_tasks.clear();
    m_month = QDate();
    if (!m_events) {
        m_events = std::make_unique<Table>(m_store, TableNames::Events);
        m_events->open();
        m_events->setIndexName(IndexNames::DateTime);
    }
    Table &t = *m_events;
    // The filter as it stands now, the session's user included.
    CompiledFilter(m_filter, t.def()).installOn(t);
    t.setRange(first, first.addDays(first.daysInMonth() - 1));
    for (t.first(); !t.eof(); t.next()) {
        const QDate day = t.asDate(E::Date);
        if (!day.isValid())
            continue;
        Task task;
        task.time = t.asTime(E::Time);
        task.category = t.asString(E::Category);
        task.who = t.asString(E::Who);
        task.subject = t.asString(E::Subject);
        task.description = t.asString(E::Description);
        task.alarm = t.asBoolean(E::Alarm);
        task.done = t.asBoolean(E::Done);
        m_tasks[day.day()].append(task);
    }
    m_month = first;
}

// Returns a reference into the cache, or to a static empty list. It stays valid only until another
// month is read.
const QList<WebCalendarSource::Task> &WebCalendarSource::tasksOf(const QDate &date)
{
    if (!m_month.isValid() || m_month.year() != date.year() || m_month.month() != date.month())
        readMonth(date);
    static const QList<Task> none;
    const auto it = m_tasks.constFind(date.day());
    return it == m_tasks.constEnd() ? none : *it;
}

// The holiday comes first, in blue, followed by one line per task: its time, a space and its
// category. A task without a time starts with a blank.
QString WebCalendarSource::dayText(const QDate &date)
{
    if (!date.isValid())
        return {};
    QString text;
    if (!m_holidays) {
        m_holidays = std::make_unique<Table>(m_store, TableNames::Holidays);
        m_holidays->open();
        m_holidayBatch = std::make_unique<HolidayLookupBatch>(*m_holidays);
    }
    const QString holiday = findHolidays(*m_holidays, currentUserId(), true, nullptr, date);
    if (!holiday.isEmpty())
        text +=
            QStringLiteral("<font color=\"Blue\">") + WebCalendar::htmlText(holiday) + QStringLiteral("</font><br>");
    for (const Task &task : tasksOf(date))
        text +=
            longTimeText(task.time) + QLatin1Char(' ') + WebCalendar::htmlText(task.category) + QStringLiteral("<br>");
    return text;
}

// Every field is either escaped or generated, so none holds a raw tab and the writer's split
// yields exactly seven fields. The time is lower-cased, so "2:30:00 PM" becomes "2:30:00 pm".
void WebCalendarSource::detailLines(QStringList &lines, bool notes, const QDate &date)
{
    lines.clear();
    if (!date.isValid())
        return;
    for (const Task &task : tasksOf(date)) {
        QString subject = WebCalendar::htmlText(task.subject);
        if (notes)
            subject += QStringLiteral(" - ") + notesHtml(task.description);
        lines << QStringList{QString::number(date.day()),
                             longTimeText(task.time).toLower(),
                             WebCalendar::htmlText(task.category),
                             boolText(task.alarm),
                             boolText(task.done),
                             WebCalendar::htmlText(task.who),
                             subject}
                     .join(QLatin1Char('\t'));
    }
}

// The lambda captures this, so the source must outlive every writer call that uses it.
DayTextProvider WebCalendarSource::dayTextProvider()
{
    return [this](const QDate &date) { return dayText(date); };
}

DetailLinesProvider WebCalendarSource::detailLinesProvider()
{
    return [this](QStringList &lines, bool notes, const QDate &date) { detailLines(lines, notes, date); };
}

} // namespace dv
