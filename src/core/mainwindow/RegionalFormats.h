#pragma once

#include <QString>
#include <QTime>

namespace dv {

// The adjustment of the regional formats made once when the main window is
// first shown: dates with four-digit years and month numbers, times without
// seconds.
namespace RegionalFormats {

// "M/d/yy" -> "M/d/yyyy", "dd-MMM-yy" -> "dd-MM-yyyy"; a format with "yyyy"
// keeps its year.
QString fix2000ShortDate(const QString &format);
// "h:mm:ss AP" -> "h:mm AP": the first ":ss", else ".ss", else "ss" goes.
QString fix2000LongTime(const QString &format);

// Applies both to the program's date display and returns the time format.
void apply();
// The long time format after apply() (the regional one before).
QString longTimeFormat();
// A time as every list and message of the program shows it: without seconds.
QString timeText(const QTime &time);

} // namespace RegionalFormats
} // namespace dv
