#include "core/settings/DisplayFormats.h"

#include "core/common/DateFormats.h"

#include <QLocale>

namespace dv::DisplayFormats {

namespace {

// The date format itself lives with the common date texts (DateFormats.h), so
// every part of the program shows dates one way.
struct Formats {
    QString time = QLocale::system().timeFormat(QLocale::LongFormat);
};

Formats &formats()
{
    static Formats f;
    return f;
}

} // namespace

QString adjustShortDateFormat(const QString &format)
{
    QString f = format;
    if (f.contains(QLatin1String("yy")) && !f.contains(QLatin1String("yyyy")))
        f.insert(f.indexOf(QLatin1String("yy")), QLatin1String("yy"));
    const int mmm = f.indexOf(QLatin1String("MMM"));
    if (mmm >= 0)
        f.replace(mmm, 3, QLatin1String("MM"));
    return f;
}

QString adjustTimeFormat(const QString &format)
{
    QString f = format;
    for (const char *part : {":ss", ".ss", "ss"}) {
        const int at = f.indexOf(QLatin1String(part));
        if (at >= 0) {
            f.remove(at, int(qstrlen(part)));
            break;
        }
    }
    // The workstation's time zone name is not part of a time of day.
    f.remove(QLatin1String(" t"));
    return f.trimmed();
}

void adjustOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    setShortDateFormat(adjustShortDateFormat(QLocale::system().dateFormat(QLocale::ShortFormat)));
    formats().time = adjustTimeFormat(QLocale::system().timeFormat(QLocale::LongFormat));
}

QString shortDateFormat() { return dv::shortDateFormat(); }
QString timeFormat() { return formats().time; }
QString dateText(const QDate &date) { return shortDateText(date); }
QString timeText(const QTime &time)
{
    return time.isValid() ? QLocale::system().toString(time, formats().time) : QString();
}

} // namespace dv::DisplayFormats
