#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace dv {

class Table;

struct HolidayOnDate {
    QDate date;
    QString name;
    QString who;
};

// Every holiday date of a year in date order (holidays of one day in table
// order). For a user: the holidays findHolidays finds for that user on each
// day. Without one (empty userId): every holiday in force, whoever it is for.
QList<HolidayOnDate> holidaysInYear(Table &holidays, int year, const QString &userId);

} // namespace dv
