/*
 * Keeps the dismissed and snoozed keys with their stamps, and the mail dates already announced,
 * and stores them as a JSON object with "dismissed", "snoozed" and "mail" members. load starts
 * from an empty state and stays there for a missing, oversize, unreadable or damaged file. Within
 * a valid file, entries whose dates do not parse are dropped one by one. save first drops what is
 * older than 31 days before now, then writes through QSaveFile, so the old file is replaced only
 * on commit.
 */
#include "core/alarmmonitor/ReminderState.h"

#include "core/alarmmonitor/AlarmMonitorLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace dv {

namespace {

constexpr qint64 kStateCap = 4 * 1024 * 1024;
constexpr int kKeepDays = 31;

QJsonObject stamps(const QHash<QString, QDateTime> &map)
{
    QJsonObject o;
    for (auto it = map.begin(); it != map.end(); ++it)
        o.insert(it.key(), it.value().toString(Qt::ISODate));
    return o;
}

QHash<QString, QDateTime> stamps(const QJsonObject &o)
{
    QHash<QString, QDateTime> map;
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QDateTime at = QDateTime::fromString(it.value().toString(), Qt::ISODate);
        if (at.isValid())
            map.insert(it.key(), at);
    }
    return map;
}

} // namespace

QString ReminderState::keyOf(const QString &recno, const QDateTime &moment)
{
    // The key is recno, "@" and the moment to the second; milliseconds and time zone are left out,
    // so moments that differ only in those share a key.
    return recno + QLatin1Char('@') + moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

void ReminderState::dismiss(const QString &key, const QDateTime &now)
{
    m_dismissed.insert(key, now);
    // A dismissed key loses any snooze, so dueOf's dismissed check is all that matters for it.
    m_snoozed.remove(key);
}

void ReminderState::snooze(const QString &key, const QDateTime &until) { m_snoozed.insert(key, until); }

void ReminderState::load(const QString &path)
{
    *this = ReminderState();
    QFile file(path);
    if (!file.exists())
        return;
    // The size cap is checked after opening; a larger file is refused without being read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kStateCap) {
        qCWarning(lcAlarmMonitor).noquote() << "The reminder state" << path << "cannot be read; starting afresh";
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // An unparsable file or a top-level array starts afresh; a missing or wrongly typed member
    // below becomes empty through toObject and toArray.
    if (!doc.isObject()) {
        qCWarning(lcAlarmMonitor).noquote()
            << "The reminder state" << path << "is damaged (" << parseError.errorString() << "); starting afresh";
        return;
    }
    const QJsonObject root = doc.object();
    m_dismissed = stamps(root.value(QStringLiteral("dismissed")).toObject());
    m_snoozed = stamps(root.value(QStringLiteral("snoozed")).toObject());
    for (const QJsonValue &v : root.value(QStringLiteral("mail")).toArray()) {
        const QDate date = QDate::fromString(v.toString(), Qt::ISODate);
        if (date.isValid())
            m_mail.insert(date);
    }
}

bool ReminderState::save(const QString &path, const QDateTime &now, QString *error)
{
    const QDateTime oldest = now.addDays(-kKeepDays);
    // A dismissal's stamp is when it was made, so it is pruned 31 days after that; a snooze is
    // pruned 31 days after its end.
    m_dismissed.removeIf([&](const auto &it) { return it.value() < oldest; });
    m_snoozed.removeIf([&](const auto &it) { return it.value() < oldest; });
    // Mail dates are cut on the calendar date of the cutoff, so the cutoff day itself is kept.
    m_mail.removeIf([&](const QDate &d) { return d < oldest.date(); });

    QJsonArray mail;
    QList<QDate> dates(m_mail.begin(), m_mail.end());
    // The dates are sorted so the written list comes out in date order; the set has none of its
    // own.
    std::sort(dates.begin(), dates.end());
    for (const QDate &d : dates)
        mail.append(d.toString(Qt::ISODate));
    QJsonObject root;
    root.insert(QStringLiteral("dismissed"), stamps(m_dismissed));
    root.insert(QStringLiteral("snoozed"), stamps(m_snoozed));
    root.insert(QStringLiteral("mail"), mail);

    // The state file's folder is created if missing; mkpath's result is not checked, and a failure
    // shows at open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // Open, write and commit failures all end here with the file's error string; an uncommitted
    // QSaveFile leaves the old file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0 || !file.commit()) {
        const QString why = QStringLiteral("The reminder state %1 cannot be written: %2").arg(path, file.errorString());
        qCWarning(lcAlarmMonitor).noquote() << why;
        if (error)
            *error = why;
        return false;
    }
    return true;
}

} // namespace dv
