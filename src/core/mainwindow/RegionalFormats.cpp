#include "core/mainwindow/RegionalFormats.h"

#include "core/common/DateFormats.h"

#include <QLocale>
#include <QRegularExpression>

namespace dv::RegionalFormats {

namespace {
QString &adjustedTimeFormat()
{
    static QString format;
    return format;
}
} // namespace

QString fix2000ShortDate(const QString &format)
{
    QString f = format;
    if (!f.contains(QLatin1String("yyyy"))) {
        const int yy = f.indexOf(QLatin1String("yy"));
        if (yy >= 0)
            f.insert(yy, QLatin1String("yy"));
    }
    const int mmm = f.indexOf(QLatin1String("MMM"));
    if (mmm >= 0)
        f.replace(mmm, 3, QLatin1String("MM"));
    return f;
}

QString fix2000LongTime(const QString &format)
{
    QString f = format;
    for (const char *seconds : {":ss", ".ss", "ss"}) {
        const int at = f.indexOf(QLatin1String(seconds));
        if (at >= 0)
            return f.remove(at, int(qstrlen(seconds)));
    }
    return f;
}

void apply()
{
    SetShortDateFormat(fix2000ShortDate(ShortDateFormat()));
    // Qt's long format ends with the time zone ("t"), which the program's
    // time displays never show.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    adjustedTimeFormat() = fix2000LongTime(QLocale().timeFormat(QLocale::LongFormat)).remove(zone).trimmed();
}

QString timeText(const QTime &time)
{
    if (!time.isValid())
        return QString();
    QString format = longTimeFormat();
    if (format.contains(QLatin1Char('s')))
        format = fix2000LongTime(format);
    return QLocale().toString(time, format);
}

QString longTimeFormat()
{
    const QString &f = adjustedTimeFormat();
    return f.isEmpty() ? QLocale().timeFormat(QLocale::LongFormat) : f;
}

} // namespace dv::RegionalFormats
