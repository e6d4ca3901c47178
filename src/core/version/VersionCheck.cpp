/*
 * Builds the version-check addresses from the settings, parses the two-line version file and turns
 * the result into messages for the user. refusal screens raw server answers by size and content
 * before they are used. reminderDue decides from a stored day number whether the three-month
 * reminder is due. None of these functions keeps state; settings are read through SettingsStore.
 */
#include "core/version/VersionCheck.h"

#include "core/datastore/DayCount.h"
#include "core/version/VersionSettings.h"

#include <QList>

#include <cstdlib>

namespace dv::VersionCheck {

QUrl joinAddress(const QString &server, const QString &path)
{
    QString base = server.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (!base.contains(QLatin1String("://")))
        base.prepend(QLatin1String("http://"));
    QString tail = path.trimmed();
    if (!tail.startsWith(QLatin1Char('/')))
        tail.prepend(QLatin1Char('/'));
    return QUrl(base + tail, QUrl::StrictMode);
}

Addresses addresses()
{
    SettingsStore &s = SettingsStore::instance();
    const QString server = s.read(VersionSettings::Server);
    return {joinAddress(server, s.read(VersionSettings::VersionFilePath)),
            joinAddress(server, s.read(VersionSettings::NewsPath)),
            joinAddress(server, s.read(VersionSettings::UpdatePagePath))};
}

QUrl homePage() { return QUrl(SettingsStore::instance().read(VersionSettings::HomePage).trimmed()); }

VersionFile parseVersionFile(const QByteArray &bytes)
{
    // Only the first two lines are read. The empty element after a final newline is never used.
    const QList<QByteArray> lines = bytes.split('\n');
    auto line = [&](qsizetype i) {
        if (i >= lines.size())
            return QString();
        QByteArray l = lines[i];
        if (l.endsWith('\r'))
            l.chop(1);
        return QString::fromUtf8(l);
    };
    return {line(0), line(1)};
}

// Any difference from the built-in version text counts as out of date, whether older or newer.
// Versions are not ordered.
bool isOutOfDate(const VersionFile &file) { return file.latest != QLatin1String(kInstalledVersion); }

QString resultMessage(const VersionFile &file)
{
    if (isOutOfDate(file))
        return QStringLiteral("Your version is out of date, the latest version is ") + file.latest +
               QStringLiteral(" last updated on ") + file.updated;
    return QStringLiteral("You have the latest version - ") + file.latest;
}

QString resultStatus(const VersionFile &file)
{
    if (isOutOfDate(file))
        return QStringLiteral("Out of date!  Last version was on ") + file.updated;
    return resultMessage(file);
}

QString tooLargeMessage(const QString &what, qint64 limit)
{
    // Sizes are whole units rounded down: 64 * 1024 shows "64 KB", and 1536 KB shows "1 MB".
    const QString size = limit >= 1024 * 1024 ? QStringLiteral("%1 MB").arg(limit / (1024 * 1024))
                                              : QStringLiteral("%1 KB").arg(limit / 1024);
    return QStringLiteral("The %1 sent by the server is larger than %2 and was not taken.").arg(what, size);
}

std::optional<QString> refusal(const QByteArray &bytes, qint64 limit, const QString &what)
{
    // Size is checked first, so an oversized answer gets the size message without its bytes being
    // scanned.
    if (bytes.size() > limit)
        return tooLargeMessage(what, limit);
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes 0x80 and above pass, so both UTF-8 and Windows-1252 text are accepted.
        if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || u == 0x7f)
            return QStringLiteral("The %1 sent by the server is not a text file and was not taken.").arg(what);
    }
    return std::nullopt;
}

Reminder reminderDue(int storedDay, const QDate &today)
{
    if (storedDay < 0)
        return Reminder::SetQuietly;
    // A stored day of 0 never reminds. The distance is absolute, so a stored day more than 90 days
    // ahead of today also reminds. At exactly 90 days nothing is due.
    if (storedDay > 0 && std::abs(dayNumber(today) - storedDay) > 90)
        return Reminder::Remind;
    return Reminder::None;
}

QString reminderText()
{
    return QStringLiteral("It has been 3 months since checking for a new version.  Click on the Help | Version "
                          "Check menu to make sure you have the latest version.");
}

} // namespace dv::VersionCheck
