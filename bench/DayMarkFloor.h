#pragma once

// The floor of marking calendar days, shared by the benchmarks of the main
// window's calendars and of the year view: the same reads as the program
// does, by prepared statements on one SQLite connection.

#include "core/datastore/DayCount.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <cstring>

namespace dv::bench {

// The floor: the same reads by prepared statements on one connection: per
// calendar the holiday rules of its month and the neighbouring ones, per day
// the day's tasks in time order up to the first visible pending one.
class DayMarkFloor {
public:
    explicit DayMarkFloor(const QString &sqliteFile)
    {
        sqlite3_open_v2(sqliteFile.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(m_db, "SELECT Done, Private, Who FROM dayvault WHERE Date = ? ORDER BY Date, Time, dv_rowid",
                           -1, &m_tasks, nullptr);
        sqlite3_prepare_v2(m_db,
                           "SELECT Holiday, Global, Who, Fixed, FixStart, FixEnd, Floating, Nth, DayOfWeek, Imonth, "
                           "MonthDay, \"Until\", QUntil FROM taskhol WHERE Imonth BETWEEN ? AND ? "
                           "ORDER BY Imonth, dv_rowid",
                           -1, &m_holidays, nullptr);
    }
    ~DayMarkFloor()
    {
        sqlite3_finalize(m_tasks);
        sqlite3_finalize(m_holidays);
        sqlite3_close(m_db);
    }
    DayMarkFloor(const DayMarkFloor &) = delete;
    DayMarkFloor &operator=(const DayMarkFloor &) = delete;

    int pass(const QList<QDate> &days, const QByteArray &user)
    {
        int found = 0;
        for (const QDate &day : days) {
            if (day.day() == 1) {
                sqlite3_bind_int(m_holidays, 1, day.month() - 1);
                sqlite3_bind_int(m_holidays, 2, day.month() + 1);
                while (sqlite3_step(m_holidays) == SQLITE_ROW)
                    found += sqlite3_column_int(m_holidays, 3);
                sqlite3_reset(m_holidays);
            }
            sqlite3_bind_int(m_tasks, 1, dayNumber(day));
            while (sqlite3_step(m_tasks) == SQLITE_ROW) {
                const bool priv = sqlite3_column_int(m_tasks, 1) != 0;
                const char *who = reinterpret_cast<const char *>(sqlite3_column_text(m_tasks, 2));
                const bool visible = !priv || (who && std::strstr(who, user.constData()));
                if (visible && sqlite3_column_int(m_tasks, 0) == 0) {
                    ++found;
                    break;
                }
            }
            sqlite3_reset(m_tasks);
        }
        return found;
    }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_tasks = nullptr;
    sqlite3_stmt *m_holidays = nullptr;
};

} // namespace dv::bench
