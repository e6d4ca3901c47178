/*
 * Answers which holiday rules match a date for a user by scanning the holiday table month by
 * month, either through a rule cache tied to the handle or straight off the handle's cursor.
 * findHolidays builds a Search with the date split into year, month, day of month and day number,
 * picks the months to read, and lets examine record each match. The assignee functions run
 * findHolidays once per user of a Who list inside a HolidayLookupBatch, so the cache's freshness
 * check is made once for all of them.
 */
#include "core/holidays/HolidayFinder.h"

#include "core/common/Session.h"
#include "core/datastore/DayCount.h"
#include "core/datastore/Table.h"
#include "core/holidays/HolidayRule.h"
#include "core/holidays/HolidayRuleCache.h"
#include "core/records/Tables.h"
#include "core/records/WhoList.h"

#include <algorithm>
#include <array>

namespace dv {

namespace {

// One lookup: the values a rule is matched against, where matches are listed, and in result the
// name of the latest match.
struct Search {
    const QString &userId;
    bool stopAtFirst;
    QStringList *list;
    int year, month, dayOfMonth, day;
    QString result;

    // True when the search is over (stop at first match).
    bool examine(const HolidayRule &rule)
    {
        if (!rule.matches(userId, year, month, dayOfMonth, day))
            return false;
        // Without stopAtFirst every match overwrites result, so the name returned is the last
        // match's while the list gets all of them.
        result = rule.name;
        if (stopAtFirst)
            return true;
        if (list)
            list->append(rule.name + QLatin1Char('\t') + rule.who);
        return false;
    }

    bool scanCached(HolidayRuleCache &cache, Table &holidays, int from, int to)
    {
        // Receives up to three rule lists, one per month of from..to in order; a null entry ends
        // the list early.
        std::array<const HolidayRuleCache::Rules *, 3> months;
        cache.months(holidays, from, to, months);
        for (const HolidayRuleCache::Rules *rules : months) {
            if (!rules)
                break;
            for (const HolidayRule &rule : *rules) {
                if (examine(rule))
                    return true;
            }
        }
        return false;
    }

    // Reads the records of months from..to straight from the handle.
    bool scanTable(Table &holidays, int from, int to)
    {
        // Puts the cursor on the first record whose Imonth is at least from; key order then lets
        // the loop stop at the first month past to.
        holidays.findNearest({from});
        for (; !holidays.eof(); holidays.next()) {
            if (holidays.asInteger(Fields::Holidays::Imonth) > to)
                break;
            if (examine(HolidayRule::fromRecord(holidays)))
                return true;
        }
        return false;
    }

    bool scan(HolidayRuleCache *cache, Table &holidays, int from, int to)
    {
        return cache ? scanCached(*cache, holidays, from, to) : scanTable(holidays, from, to);
    }
};

} // namespace

QString findHolidays(Table &holidays, const QString &userId, bool stopAtFirst, QStringList *list, const QDate &date)
{
    if (!date.isValid())
        return {};
    Search s{userId, stopAtFirst, list, date.year(), date.month(), date.day(), dayNumber(date), {}};
    HolidayRuleCache *cache = HolidayRuleCache::forHandle(holidays);
    if (cache)
        cache->validate();
    // A one-time holiday starts at most four weeks before any of its days,
    // so the previous month's records are the earliest that can match.
    if (s.month == 1) {
        if (!s.scan(cache, holidays, 12, 12))
            s.scan(cache, holidays, 1, 2);
    } else {
        // Other months read the previous through the next month, clipped at December: 15 March
        // reads months 2 to 4, and a December date reads 11 to 12.
        s.scan(cache, holidays, s.month - 1, std::min(s.month + 1, 12));
    }
    return s.result;
}

int countHolidays(Table &holidays, const QString &userId, const QDate &date)
{
    QStringList found;
    findHolidays(holidays, userId, false, &found, date);
    // Counts list entries, so each matching rule counts once, even two with the same name.
    return int(found.size());
}

AssigneeHoliday findAssigneeHoliday(Table &holidays, const QString &assignees, const QDate &date)
{
    const QStringList candidates =
        assignees == everybodyText() ? QStringList{currentUserId()} : parseWhoList(assignees);
    // Keeps the cache's freshness check to one for the whole loop, however many assignees there
    // are.
    HolidayLookupBatch batch(holidays);
    for (const QString &userId : candidates) {
        const QString name = findHolidays(holidays, userId, true, nullptr, date);
        if (!name.isEmpty())
            return {userId, name};
    }
    return {};
}

QStringList assigneeHolidays(Table &holidays, const QString &assignees, const QDate &date)
{
    const QStringList candidates =
        assignees == everybodyText() ? QStringList{currentUserId()} : parseWhoList(assignees);
    HolidayLookupBatch batch(holidays);
    QStringList lines;
    for (const QString &userId : candidates) {
        QStringList found;
        findHolidays(holidays, userId, false, &found, date);
        for (const QString &line : std::as_const(found)) {
            // Lines are compared as whole text, so a holiday shared by two assignees is kept once,
            // in the order first met.
            if (!lines.contains(line))
                lines << line;
        }
    }
    return lines;
}

} // namespace dv
