#pragma once

#include "core/exchange/WebCalendar.h"
#include "core/filters/FilterSettings.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <memory>

namespace dv {

class HolidayLookupBatch;
class Store;
class Table;

// What the web calendar shows of the store: for a day, its holiday and its
// tasks. Reads through handles of its own, a month at a time (a few
// statements for the whole month, never one per day), and only the tasks
// the filter and the private-visibility rule let through, so a private
// task of another user is never published. The holiday is the session
// user's; privacy follows the session as well (set it first).
//
//   WebCalendarSource source(store, FilterSettings::instance());
//   WebCalendarWriter writer(source.dayTextProvider(), source.detailLinesProvider());
//
// Every text taken from the store comes out HTML-escaped.
class WebCalendarSource {
public:
    // filter: the filter in force (not owned; it must outlive the source);
    // nullptr: no filter, the private-visibility rule alone.
    WebCalendarSource(Store &store, const FilterSettings *filter);
    ~WebCalendarSource();
    WebCalendarSource(const WebCalendarSource &) = delete;
    WebCalendarSource &operator=(const WebCalendarSource &) = delete;

    // The day's cell: the first holiday of the day in blue and a line per
    // task with its time (the long time format, empty for a task without
    // one) and category; empty when there is neither.
    QString dayText(const QDate &date);
    // Empties lines and adds a line per task of the date, in date and time
    // order: day, time (lower case), category, alarm and done ("True" or
    // "False"), who, and the subject, with notes followed by " - " and the
    // description as plain text (its lines joined by <br>); tab-separated.
    void detailLines(QStringList &lines, bool notes, const QDate &date);

    DayTextProvider dayTextProvider();
    DetailLinesProvider detailLinesProvider();

    // The time as the page shows it: the workstation's long time format
    // (with seconds, without a time zone); empty for no time.
    static QString longTimeText(const QTime &time);

private:
    struct Task {
        QTime time;
        QString category, who, subject, description;
        bool alarm = false, done = false;
    };
    const QList<Task> &tasksOf(const QDate &date);
    void readMonth(const QDate &date);

    Store &m_store;
    const FilterSettings *m_filter;
    FilterSettings m_privacyOnly;
    std::unique_ptr<Table> m_events, m_holidays;
    // The holiday rules are asked for once while the source lives.
    std::unique_ptr<HolidayLookupBatch> m_holidayBatch;
    // The month read last, its tasks by day of the month.
    QDate m_month;
    QHash<int, QList<Task>> m_tasks;
};

} // namespace dv
