#include "core/editing/EditTexts.h"

#include "core/common/DateFormats.h"

#include <QLocale>
#include <QStringList>

namespace dv::EditTexts {

namespace {

QString shortDateFormat()
{
    return ShortDateFormat();
}

QString shortTimeFormat()
{
    QString f = QLocale().timeFormat(QLocale::ShortFormat);
    for (const char *s : {":ss", ".ss", "ss"}) {
        const int i = f.indexOf(QLatin1String(s));
        if (i >= 0) {
            f.remove(i, int(qstrlen(s)));
            break;
        }
    }
    return f;
}

} // namespace

QString dateText(const QDate &date)
{
    return ShortDateText(date);
}

QString timeText(const QTime &time)
{
    return time.isValid() ? QLocale().toString(time, shortTimeFormat()) : QString();
}

QDate parseDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const QLocale locale;
    QStringList formats{shortDateFormat(), locale.dateFormat(QLocale::ShortFormat)};
    QString twoDigit = shortDateFormat();
    twoDigit.replace(QLatin1String("yyyy"), QLatin1String("yy"));
    formats << twoDigit << QStringLiteral("yyyy-MM-dd");
    for (const QString &f : formats) {
        QDate d = locale.toDate(t, f);
        if (!d.isValid())
            continue;
        // Qt reads "yy" as 1900..1999; the program's window is 1930..2029.
        if (f.contains(QLatin1String("yy")) && !f.contains(QLatin1String("yyyy")) && d.year() < 1930)
            d = d.addYears(100);
        return d;
    }
    return {};
}

QTime parseTime(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const QLocale locale;
    for (const QString &f : {shortTimeFormat(), locale.timeFormat(QLocale::ShortFormat),
                             locale.timeFormat(QLocale::LongFormat), QStringLiteral("H:mm"),
                             QStringLiteral("H:mm:ss"), QStringLiteral("h:mm AP"),
                             QStringLiteral("h:mm ap")}) {
        const QTime time = locale.toTime(t, f);
        if (time.isValid())
            return time;
    }
    return {};
}

} // namespace dv::EditTexts
