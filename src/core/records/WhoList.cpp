#include "core/records/WhoList.h"

namespace dv {

QStringList parseWhoList(const QString &list)
{
    QStringList entries = list.split(QLatin1Char(';'));
    entries.removeLast(); // the piece after the last ";" (or the whole text without one)
    return entries;
}

bool whoTextContains(const QString &list, const QString &userId)
{
    return !userId.isEmpty() && list.contains(userId, Qt::CaseSensitive);
}

bool isOnWhoList(const QString &list, const QString &userId)
{
    return list == everybodyText() || whoTextContains(list, userId);
}

bool privateRecordVisible(bool isPrivate, const QString &who, const QString &userId, bool supervisor)
{
    return supervisor || !isPrivate || isOnWhoList(who, userId);
}

} // namespace dv
