#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUrl>

#include <optional>

namespace dv::VersionCheck {

// The version this program is.
inline constexpr const char *kInstalledVersion = DV_VERSION_TEXT;

// The three addresses on the maker's server, from the settings.
struct Addresses {
    QUrl versionFile;
    QUrl news;
    QUrl updatePage;
};
Addresses addresses();
// A server address and a path joined ("https://host" + "/a/b"); an address
// without a scheme is taken as http, as the maker's has always been.
QUrl joinAddress(const QString &server, const QString &path);
QUrl homePage();

// The largest answers taken from the server: the version file is two short
// lines, the news a page or two of formatted text.
inline constexpr qint64 kVersionFileLimit = 64 * 1024;
inline constexpr qint64 kNewsLimit = 2 * 1024 * 1024;

// Line 1: the latest version, taken exactly as it stands (a server may
// announce "4.0.2 " on purpose: that is a different version); line 2: when
// it was last updated. A missing line reads as empty text. Line ends may be
// "\n" or "\r\n".
struct VersionFile {
    QString latest;
    QString updated;
};
VersionFile parseVersionFile(const QByteArray &bytes);

bool isOutOfDate(const VersionFile &file);
// "Your version is out of date, the latest version is ..." and the status
// bar's "Out of date!  Last version was on ...", or both "You have the
// latest version - ...".
QString resultMessage(const VersionFile &file);
QString resultStatus(const VersionFile &file);

// Why an answer of the server is not taken, or nothing when it is text of a
// sane size: bytes that no text file holds (NUL and other control
// characters but tab, line ends and form feed), or more than the limit.
std::optional<QString> refusal(const QByteArray &bytes, qint64 limit, const QString &what);
QString tooLargeMessage(const QString &what, qint64 limit);

// The three-month reminder at the main window's first showing.
enum class Reminder {
    None,       // nothing to do
    SetQuietly, // never set: store today, say nothing
    Remind,     // more than 90 days: tell, and store today
};
Reminder reminderDue(int storedDay, const QDate &today);
QString reminderText();

} // namespace dv::VersionCheck
