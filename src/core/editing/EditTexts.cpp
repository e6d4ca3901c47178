/*
 * Shows dates and times through the program's display formats, and reads user text back by trying
 * formats one after another. For times, a loose hours-and-minutes pattern is the last resort.
 */
#include "core/editing/EditTexts.h"

#include "core/settings/DisplayFormats.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace dv::EditTexts {

QString dateText(const QDate &date) { return DisplayFormats::dateText(date); }

QString timeText(const QTime &time) { return DisplayFormats::timeText(time); }

QDate parseDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const QLocale locale = QLocale::system();
    const QString shown = DisplayFormats::shortDateFormat();
    QString twoDigit = shown;
    twoDigit.replace(QLatin1String("yyyy"), QLatin1String("yy"));
    // Formats are tried in this order and the first valid date wins. The display format comes
    // first, then the same format with a two-digit year, then the locale's short format, then ISO.
    for (const QString &f : {shown, twoDigit, locale.dateFormat(QLocale::ShortFormat), QStringLiteral("yyyy-MM-dd")}) {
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
    const QLocale locale = QLocale::system();
    // Formats are tried in order; the first valid time wins.
    for (const QString &f :
         {DisplayFormats::timeFormat(), locale.timeFormat(QLocale::ShortFormat), QStringLiteral("H:mm"),
          QStringLiteral("H:mm:ss"), QStringLiteral("h:mm AP"), QStringLiteral("h:mm ap")}) {
        const QTime time = locale.toTime(t, f);
        if (time.isValid())
            return time;
    }
    // Whatever else the display added (seconds, a zone name): hours and
    // minutes, with an optional AM/PM.
    static const QRegularExpression loose(QStringLiteral(R"(^(\d{1,2})[:.](\d{2})(?:[:.](\d{2}))?\s*([AaPp])?)"));
    const auto m = loose.match(t);
    if (!m.hasMatch())
        return {};
    int h = m.captured(1).toInt();
    const QString half = m.captured(4).toUpper();
    // For example, "9.05 pm" gives 21:05 and "12:30 AM" gives 0:30. Missing seconds read as 0, and
    // an hour above 23 gives an invalid time.
    if (half == QLatin1String("P") && h < 12)
        h += 12;
    else if (half == QLatin1String("A") && h == 12)
        h = 0;
    return QTime(h, m.captured(2).toInt(), m.captured(3).toInt());
}

} // namespace dv::EditTexts
