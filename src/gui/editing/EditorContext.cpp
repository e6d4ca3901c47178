#include "gui/editing/EditorContext.h"

#include "core/common/Session.h"
#include "core/datastore/EngineError.h"
#include "core/holidays/HolidayFinder.h"
#include "core/records/DataModule.h"

namespace dv {

PickerHolidays::PickerHolidays(DataModule &dm) : m_previous(PickCalendar::defaultHolidayLookup())
{
    PickCalendar::setDefaultHolidayLookup([&dm](const QDate &date) {
        try {
            return findHolidays(dm.tblHoliday, currentUserId(), true, nullptr, date);
        } catch (const EngineError &) {
            // A calendar is drawn without holiday marks rather than not at all.
            return QString();
        }
    });
}

PickerHolidays::~PickerHolidays() { PickCalendar::setDefaultHolidayLookup(std::move(m_previous)); }

} // namespace dv
