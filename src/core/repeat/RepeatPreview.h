#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <functional>

namespace dv {

// The text lines of the repeat preview list and how to read them back.
//
// A generated line is three tab-separated fields: the date in the preview date
// format, the short weekday name ("ddd") and the date's relative text. A line
// the user changed by hand is the new date text, a tab and "Edited date". A
// holiday check puts the marker "**" in front of a line whose date is a
// holiday.
namespace RepeatPreview {

inline const QString kHolidayMarker = QStringLiteral("**");
inline const QString kEditedDate = QStringLiteral("Edited date");

// The short date format cut to 25 characters, with years shown in four
// digits: where it has "yy" but no "yyyy", a second "yy" goes in at the first
// "yy".
QString dateFormat(const QString &shortDateFormat);
// The same for the short date format of the given locale.
QString dateFormat(const QLocale &locale = QLocale());

// Builds generated lines; relativeText gives the third field.
class LineBuilder {
public:
    using RelativeText = std::function<QString(const QDate &)>;

    LineBuilder(const QString &dateFormat, const QLocale &locale, RelativeText relativeText);

    QString line(const QDate &date) const;
    QString dateText(const QDate &date) const;
    const QString &dateFormat() const { return m_dateFormat; }
    const QLocale &locale() const { return m_locale; }

private:
    QString m_dateFormat;
    QLocale m_locale;
    RelativeText m_relativeText;
};

QString editedLine(const QString &dateText);

// The date field of a line without the holiday marker.
QString dateTextOf(const QString &line);
bool hasHolidayMarker(const QString &line);
QString withHolidayMarker(const QString &line); // unchanged when marked already

// Reads a date text written in the preview date format (or as an ISO date
// such as 2001-03-05); an invalid date when it cannot be read.
QDate readDate(const QString &text, const QString &dateFormat, const QLocale &locale = QLocale());

} // namespace RepeatPreview

} // namespace dv
