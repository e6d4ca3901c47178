#pragma once

#include "core/repeat/RepeatMaster.h"

#include <QDate>
#include <QList>

namespace dv {

class Table;

// Appends the copies of a series through the events handle, so that its
// new-record and save rules stamp every copy and compute its alarm moment.
class RepeatSeriesWriter {
public:
    explicit RepeatSeriesWriter(Table &events) : m_events(events) {}

    // One task per date: every field the master's value, then its own date,
    // a new key and the master's key in MasterRecno. All copies are written
    // in one transaction: when one fails, none is kept, the handle is left
    // browsing and the EngineError is passed on. Returns the number written.
    int insert(const RepeatMaster &master, const QList<QDate> &dates);

private:
    Table &m_events;
};

} // namespace dv
