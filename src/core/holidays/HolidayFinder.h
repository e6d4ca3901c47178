#pragma once

#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace dv {

class HolidayRuleCache;
class Table;

// Which holidays fall on a date for a user. All read the holiday table
// through the given handle (the program's shared tblHoliday, on its primary
// key, which Imonth leads) and leave its cursor where the scan ended.

// The name of the first matching holiday with stopAtFirst, else of the last
// one; empty when none matches. Without stopAtFirst, every match is also
// appended to list (when given) as its name, a tab and its Who text, in
// table order.
QString findHolidays(Table &holidays, const QString &userId, bool stopAtFirst, QStringList *list, const QDate &date);

// How many holidays apply on the date for the user.
int countHolidays(Table &holidays, const QString &userId, const QDate &date);

// The first assignee of a Who list who has a holiday on the date, with the
// holiday's name (both empty when none has). "Everybody" stands for the
// current user alone.
struct AssigneeHoliday {
    QString userId;
    QString holiday;
};
AssigneeHoliday findAssigneeHoliday(Table &holidays, const QString &assignees, const QDate &date);

// Every holiday any assignee of the Who list has on the date, each once, as
// findHolidays lists them (name, a tab, Who text). "Everybody" stands for the
// current user alone, as above.
QStringList assigneeHolidays(Table &holidays, const QString &assignees, const QDate &date);

// The rules are kept between calls and read again whenever the store's
// change log shows a post or delete since (of this program or another
// workstation); finding that out costs one small query per call. A repaint
// that asks for many days opens a batch around its calls: within it the
// question is asked only once.
class HolidayLookupBatch {
public:
    explicit HolidayLookupBatch(Table &holidays);
    ~HolidayLookupBatch();
    HolidayLookupBatch(const HolidayLookupBatch &) = delete;
    HolidayLookupBatch &operator=(const HolidayLookupBatch &) = delete;

private:
    QPointer<HolidayRuleCache> m_cache;
};

} // namespace dv
