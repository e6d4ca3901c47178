#pragma once

#include <QString>
#include <bitset>

namespace dv {

class Table;

// The days of one month that are holidays for a user: for every day the same
// answer as FindHolidays (stop at first) gives, from a single scan over the
// holiday rules of the month and its neighbours instead of one scan per
// day. Bit d is day d of the month. Reads the table as it is now.
std::bitset<32> HolidayDaysOfMonth(Table &holidays, const QString &userId, int year, int month);

} // namespace dv
