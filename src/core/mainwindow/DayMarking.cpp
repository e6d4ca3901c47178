#include "core/mainwindow/DayMarking.h"

#include "core/options/Options.h"

namespace dv {

int DayTaskStatus(Table &handle, const QDate &date, const Options &options, const Table::Filter &accepts)
{
    int result = NoMarking;
    const bool markDone = options.colorDone;
    const bool markPending = options.colorNotDone;
    if (!markDone && !markPending)
        return result;
    // Only the day's records: the range reads them in one go, where a key
    // search would read ahead past the day.
    handle.setRange(date, date);
    handle.first();
    const QString dateField = QStringLiteral("Date");
    const QString doneField = QStringLiteral("Done");
    while (!handle.eof() && handle.asDate(dateField) == date) {
        if (!accepts || accepts(handle)) {
            const bool done = handle.asBoolean(doneField);
            if (markDone && done) {
                result = DoneOnly;
                if (!markPending)
                    break;
            }
            if (markPending && !done) {
                result = Pending;
                break;
            }
        }
        handle.next();
    }
    return result;
}

CellColours DayCellColours(const Options &options, bool holiday, int status, const QColor &buttonFace,
                           const QColor &windowText)
{
    CellColours c{buttonFace, windowText};
    if (options.colorHolidays && holiday)
        c = {options.holidayBack, options.holidayText};
    if (status == Pending)
        c = {options.notDoneBack, options.notDoneText};
    else if (status == DoneOnly)
        c = {options.doneBack, options.doneText};
    return c;
}

} // namespace dv
