#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace dv {

// How the editors show and read dates and times: the program's short date
// format and times without seconds.
namespace EditTexts {

QString dateText(const QDate &date);
QString timeText(const QTime &time);
// Invalid when the text is no date; two-digit years fall in 1930..2029.
QDate parseDate(const QString &text);
// Invalid when the text is no time ("9:05", "09:05", "9:05 PM", ...).
QTime parseTime(const QString &text);

} // namespace EditTexts
} // namespace dv
