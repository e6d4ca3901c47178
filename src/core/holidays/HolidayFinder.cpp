#include "core/holidays/HolidayFinder.h"

#include "core/common/DayCount.h"
#include "core/common/Session.h"
#include "core/datastore/Table.h"
#include "core/holidays/HolidayRule.h"
#include "core/startup/WhoList.h"

namespace dv {

namespace {

const QString &imonthField()
{
    static const QString name = QStringLiteral("Imonth");
    return name;
}

struct Search {
    const QString &userId;
    bool stopAtFirst;
    QStringList *list;
    int year, month, dayOfMonth, day;
    QString result;

    // Examines the records of months from..to in table order; true when the
    // search is over (stop at first match).
    bool scan(Table &holidays, int from, int to)
    {
        holidays.findNearest({from});
        for (; !holidays.eof(); holidays.next()) {
            if (holidays.asInteger(imonthField()) > to)
                break;
            const HolidayRule rule = HolidayRule::fromRecord(holidays);
            if (!rule.matches(userId, year, month, dayOfMonth, day))
                continue;
            result = rule.name;
            if (stopAtFirst)
                return true;
            if (list)
                list->append(rule.name + QLatin1Char('\t') + rule.who);
        }
        return false;
    }
};

} // namespace

QString FindHolidays(Table &holidays, const QString &userId, bool stopAtFirst,
                     QStringList *list, const QDate &date)
{
    Search s{userId, stopAtFirst, list, date.year(), date.month(), date.day(), dayNumber(date), {}};
    if (!date.isValid())
        return {};
    // A one-time holiday starts at most four weeks before any of its days,
    // so the previous month's records are the earliest that can match.
    if (s.month == 1) {
        if (!s.scan(holidays, 12, 12))
            s.scan(holidays, 1, 2);
    } else {
        s.scan(holidays, s.month - 1, s.month + 1);
    }
    return s.result;
}

int CountHolidays(Table &holidays, const QString &userId, const QDate &date)
{
    QStringList found;
    FindHolidays(holidays, userId, false, &found, date);
    return int(found.size());
}

AssigneeHoliday FindAssigneeHoliday(Table &holidays, const QString &assignees, const QDate &date)
{
    const QStringList candidates =
        assignees == EverybodyText() ? QStringList{CurrentUserId()} : ParseWhoList(assignees);
    for (const QString &userId : candidates) {
        const QString name = FindHolidays(holidays, userId, true, nullptr, date);
        if (!name.isEmpty())
            return {userId, name};
    }
    return {};
}

} // namespace dv
