#pragma once

#include "core/holidays/HolidayFinder.h"
#include "core/holidays/HolidayRule.h"

#include <QObject>

#include <array>
#include <vector>

namespace dv {

class Store;
class Table;

// The holiday rules of a store by month, in table order, kept between calls
// of findHolidays because a repaint asks for every visible day. Exact: before
// the rules are used, the store's change log is asked whether anything was
// posted or deleted since they were read (by this program or another
// workstation), and they are read again when it was. Lives as long as the
// store (a child of its change watcher).
class HolidayRuleCache : public QObject {
    Q_OBJECT
public:
    using Rules = std::vector<HolidayRule>;

    // The cache of the holiday handle's store; nullptr when the handle must
    // be read directly: another index, a range or a filter on it, or an open
    // write transaction (whose changes may still be rolled back).
    static HolidayRuleCache *forHandle(Table &holidays);

    // Forgets the rules when the store's change stamp moved (asked once per
    // batch). Call before months().
    void validate();
    // The rules of months from..to (1..12, at most three), read through the
    // handle with one seek and a forward read when not already held.
    void months(Table &holidays, int from, int to, std::array<const Rules *, 3> &out);

    // While a batch is open the change log is asked only once.
    void beginBatch();
    void endBatch();

private:
    explicit HolidayRuleCache(Store &store, QObject *parent);
    void load(Table &holidays, int from, int to);

    Store &m_store;
    std::array<Rules, 12> m_rules;
    std::array<bool, 12> m_loaded{};
    qint64 m_stamp = -1;
    int m_batchDepth = 0;
    bool m_validInBatch = false;
};

} // namespace dv
