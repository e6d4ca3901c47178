#pragma once

#include "gui/editing/PickCalendar.h"

namespace dv {

class DataModule;

// While an editor is open, the date pickers it opens mark the current
// user's holidays from the shared holiday table; the lookup in force before
// comes back when the editor goes.
class PickerHolidays {
public:
    explicit PickerHolidays(DataModule &dm);
    ~PickerHolidays();
    PickerHolidays(const PickerHolidays &) = delete;
    PickerHolidays &operator=(const PickerHolidays &) = delete;

private:
    PickCalendar::HolidayLookup m_previous;
};

} // namespace dv
