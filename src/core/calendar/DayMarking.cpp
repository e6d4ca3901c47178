#include "core/calendar/DayMarking.h"

#include "core/options/Options.h"
#include "core/records/Tables.h"

namespace dv {

namespace {

// A day's marking from its visible tasks, taken one by one in time order.
class DayStatusScan {
public:
    explicit DayStatusScan(const Options &options) : m_markDone(options.colorDone), m_markPending(options.colorNotDone)
    {}
    bool wanted() const { return m_markDone || m_markPending; }
    // Takes the next visible task; true once the status cannot change.
    bool add(bool done)
    {
        if (m_markDone && done) {
            m_status = DoneOnly;
            if (!m_markPending)
                return m_settled = true;
        }
        if (m_markPending && !done) {
            m_status = Pending;
            return m_settled = true;
        }
        return false;
    }
    bool settled() const { return m_settled; }
    int status() const { return m_status; }

private:
    bool m_markDone;
    bool m_markPending;
    bool m_settled = false;
    int m_status = NoMarking;
};

// Tasks read per date by the batch: the first visible task usually settles
// the day.
constexpr int kHeadsPerDay = 4;

} // namespace

int dayTaskStatus(Table &handle, const QDate &date, const Options &options, const Table::Filter &accepts)
{
    DayStatusScan scan(options);
    if (!scan.wanted())
        return scan.status();
    // Only the day's records: the range reads them in one go, where a key
    // search would read ahead past the day.
    handle.setRange(date, date);
    handle.first();
    while (!handle.eof() && handle.asDate(Fields::Events::Date) == date) {
        if ((!accepts || accepts(handle)) && scan.add(handle.asBoolean(Fields::Events::Done)))
            break;
        handle.next();
    }
    return scan.status();
}

QHash<QDate, int> dayTaskStatuses(Table &handle, const QList<QDate> &dates, const Options &options,
                                  const Table::Filter &accepts)
{
    QHash<QDate, int> result;
    std::vector<DayStatusScan> scans(size_t(dates.size()), DayStatusScan(options));
    if (dates.isEmpty() || !scans.front().wanted()) {
        for (const QDate &d : dates)
            result.insert(d, NoMarking);
        return result;
    }
    QVariantList keys;
    keys.reserve(dates.size());
    for (const QDate &d : dates)
        keys << d;
    const QList<bool> full = handle.visitLeadingHeads(keys, kHeadsPerDay, [&](int i, const RecordView &task) {
        DayStatusScan &scan = scans[size_t(i)];
        if (!scan.settled() && (!accepts || accepts(task)))
            scan.add(task.asBoolean(Fields::Events::Done));
    });
    for (int i = 0; i < dates.size(); ++i) {
        const DayStatusScan &scan = scans[size_t(i)];
        // A day with more tasks than were read and no answer yet is read
        // to its end.
        const int status =
            !scan.settled() && full.at(i) ? dayTaskStatus(handle, dates.at(i), options, accepts) : scan.status();
        result.insert(dates.at(i), status);
    }
    return result;
}

CellColours dayCellColours(const Options &options, bool holiday, int status, const QColor &buttonFace,
                           const QColor &windowText)
{
    const QColor noMark;
    CellColours c{buttonFace, windowText, noMark};
    if (options.colorHolidays && holiday)
        c = {options.holidayBack, options.holidayText, noMark};
    if (status == Pending)
        c = {options.notDoneBack, options.notDoneText, noMark};
    else if (status == DoneOnly)
        c = {options.doneBack, options.doneText, noMark};
    if (options.colorHolidays && holiday && (status == Pending || status == DoneOnly))
        c.mark = options.holidayBack;
    return c;
}

} // namespace dv
