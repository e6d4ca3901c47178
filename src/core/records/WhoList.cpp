#include "core/records/WhoList.h"

namespace dv {

QStringList ParseWhoList(const QString &list)
{
    QStringList entries = list.split(QLatin1Char(';'));
    entries.removeLast(); // the piece after the last ";" (or the whole text without one)
    return entries;
}

bool WhoTextContains(const QString &list, const QString &userId)
{
    return !userId.isEmpty() && list.contains(userId, Qt::CaseSensitive);
}

bool IsOnWhoList(const QString &list, const QString &userId)
{
    return list == EverybodyText() || WhoTextContains(list, userId);
}

bool PrivateRecordVisible(bool isPrivate, const QString &who, const QString &userId, bool supervisor)
{
    return supervisor || !isPrivate || IsOnWhoList(who, userId);
}

} // namespace dv
