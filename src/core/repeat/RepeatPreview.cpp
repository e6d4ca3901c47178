/*
 * Writes and reads the lines of the repeat preview list. The date format gets four-digit years,
 * LineBuilder joins the date text, weekday name and relative text with tabs, and the free
 * functions take a line apart again so readDate can turn its date text back into a QDate.
 */
#include "core/repeat/RepeatPreview.h"

namespace dv::RepeatPreview {

namespace {
constexpr int kMaxFormatLength = 25;
const QLatin1Char kTab('\t');
} // namespace

QString dateFormat(const QString &shortDateFormat)
{
    QString format = shortDateFormat.left(kMaxFormatLength);
    // Example: "dd/MM/yy" has "yy" at index 6, and inserting there gives "dd/MM/yyyy". A format
    // with no "yy" is returned as cut.
    if (!format.contains(QLatin1String("yyyy"))) {
        const qsizetype at = format.indexOf(QLatin1String("yy"));
        if (at >= 0)
            format.insert(at, QLatin1String("yy"));
    }
    return format;
}

QString dateFormat(const QLocale &locale) { return dateFormat(locale.dateFormat(QLocale::ShortFormat)); }

LineBuilder::LineBuilder(const QString &dateFormat, const QLocale &locale, RelativeText relativeText)
    : m_dateFormat(dateFormat), m_locale(locale), m_relativeText(std::move(relativeText))
{}

QString LineBuilder::dateText(const QDate &date) const { return m_locale.toString(date, m_dateFormat); }

QString LineBuilder::line(const QDate &date) const
{
    QString text = dateText(date);
    text += kTab;
    text += m_locale.toString(date, QStringLiteral("ddd"));
    text += kTab;
    if (m_relativeText)
        text += m_relativeText(date);
    return text;
}

QString editedLine(const QString &dateText) { return dateText + kTab + kEditedDate; }

QString dateTextOf(const QString &line)
{
    // Field 0 is the text before the first tab, or the whole line when it has no tab. The marker
    // is stripped so the text reads as a date.
    QString text = line.section(kTab, 0, 0);
    if (text.startsWith(kHolidayMarker))
        text.remove(0, kHolidayMarker.size());
    return text;
}

bool hasHolidayMarker(const QString &line) { return line.startsWith(kHolidayMarker); }

QString withHolidayMarker(const QString &line) { return hasHolidayMarker(line) ? line : kHolidayMarker + line; }

QDate readDate(const QString &text, const QString &dateFormat, const QLocale &locale)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const QDate d = locale.toDate(t, dateFormat);
    // The ISO fallback also reads dates typed as yyyy-MM-dd.
    return d.isValid() ? d : QDate::fromString(t, Qt::ISODate);
}

} // namespace dv::RepeatPreview
