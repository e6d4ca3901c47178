#pragma once

#include <QDate>
#include <QString>

namespace dv {

// The short date format every date display of the program uses. Starts as
// the regional short format; the main window's first showing adjusts it once
// for the whole run (four-digit years, month numbers) through
// setShortDateFormat.
QString shortDateFormat();
void setShortDateFormat(const QString &format); // empty restores the regional format

// The date in the short date format; empty for an invalid date.
QString shortDateText(const QDate &date);

} // namespace dv
