#pragma once

#include <QDate>
#include <QString>

namespace dv {

// The texts of the day panel's title lines and of the to-do title.
namespace DayTitle {

// "To-Do Tasks" for an empty list, else "%d To-do Tasks".
QString todoTitle(int todoCount);

// The date line: with more than two tasks "N tasks " first, then the
// abbreviated weekday, the short date, two spaces and the date relative to
// today ("Tue 12/03/2024  Tomorrow").
QString dateLine(int taskCount, const QDate &date);

// The user line: "User: ABC". A holiday of the day is shown beside it, apart
// from the user's name.
QString userLine(const QString &userId);

} // namespace DayTitle
} // namespace dv
