#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace dv {

// How dates and times are shown for the whole run: the workstation's short
// date format with four-digit years and month numbers, and its time format
// without seconds. Adjusted once, at the main window's first showing.
namespace DisplayFormats {

// "d.M.yy" -> "d.M.yyyy"; "dd-MMM-yy" -> "dd-MM-yyyy".
QString adjustShortDateFormat(const QString &format);
// Drops the first ":ss", else ".ss", else "ss", and the time zone (" t").
QString adjustTimeFormat(const QString &format);

// Takes the workstation's formats (QLocale::system()) and adjusts them.
void adjustOnce();
QString shortDateFormat();
QString timeFormat();
QString dateText(const QDate &date);
QString timeText(const QTime &time);

} // namespace DisplayFormats
} // namespace dv
