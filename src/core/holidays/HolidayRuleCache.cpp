/*
 * Keeps a store's holiday rules month by month between lookups, and drops them when the store's
 * change stamp moves. forHandle finds the one cache that is a direct child of the store's change
 * watcher, or creates it there, so the cache lives as long as the watcher. Callers call validate
 * before months, and months loads any missing month through the handle. HolidayLookupBatch opens a
 * batch for its lifetime, so that a run of lookups asks for the stamp only once.
 */
#include "core/holidays/HolidayRuleCache.h"

#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"

namespace dv {

HolidayRuleCache::HolidayRuleCache(Store &store, QObject *parent) : QObject(parent), m_store(store) {}

HolidayRuleCache *HolidayRuleCache::forHandle(Table &holidays)
{
    // load seeks by month and stops at the first later month, so it needs a handle on its default
    // index that sees every record.
    if (!holidays.indexName().isEmpty() || holidays.hasRange() || holidays.filtered())
        return nullptr;
    Store &store = holidays.store();
    if (store.inTransaction())
        return nullptr;
    ChangeWatcher *watcher = store.watcher();
    if (!watcher)
        return nullptr;
    auto *cache = watcher->findChild<HolidayRuleCache *>(QString(), Qt::FindDirectChildrenOnly);
    // The parent is the watcher, so the cache that was created is found again by later calls.
    return cache ? cache : new HolidayRuleCache(store, watcher);
}

void HolidayRuleCache::validate()
{
    // Once it has been checked inside an open batch, the stamp is not read again.
    if (m_batchDepth > 0 && m_validInBatch)
        return;
    const qint64 stamp = m_store.changeStamp();
    // An unreadable stamp keeps nothing: every call then reads the table.
    if (stamp < 0 || stamp != m_stamp) {
        // Only the loaded flags are reset; load clears a month's old rules when it reads that
        // month again.
        m_loaded.fill(false);
        m_stamp = stamp;
    }
    // With a negative stamp the batch stays unvalidated, so every call reads the stamp again.
    m_validInBatch = stamp >= 0;
}

void HolidayRuleCache::load(Table &holidays, int from, int to)
{
    // Clearing first keeps a reloaded month from holding its rules twice.
    for (int m = from; m <= to; ++m)
        m_rules[size_t(m - 1)].clear();
    holidays.findNearest({from});
    for (; !holidays.eof(); holidays.next()) {
        const int month = holidays.asInteger(Fields::Holidays::Imonth);
        if (month > to)
            break;
        // Records of a month below from are passed over, not filed.
        if (month >= from)
            m_rules[size_t(month - 1)].push_back(HolidayRule::fromRecord(holidays));
    }
    // Without a readable stamp nothing is marked loaded, so the next call reads the table again.
    if (m_stamp >= 0) {
        for (int m = from; m <= to; ++m)
            m_loaded[size_t(m - 1)] = true;
    }
}

void HolidayRuleCache::months(Table &holidays, int from, int to, std::array<const Rules *, 3> &out)
{
    bool complete = true;
    for (int m = from; m <= to; ++m)
        complete = complete && m_loaded[size_t(m - 1)];
    // If any month is missing, the whole from..to range is read again.
    if (!complete)
        load(holidays, from, to);
    out.fill(nullptr);
    // For from 11 and to 12, out[0] and out[1] point to the rules of November and December, and
    // out[2] stays nullptr.
    for (int m = from; m <= to; ++m)
        out[size_t(m - from)] = &m_rules[size_t(m - 1)];
}

void HolidayRuleCache::beginBatch()
{
    // Batches nest; only the outermost one forces a fresh stamp check.
    if (m_batchDepth++ == 0)
        m_validInBatch = false;
}

void HolidayRuleCache::endBatch()
{
    // Closing the outermost batch makes the next lookup outside a batch check the stamp again.
    if (--m_batchDepth == 0)
        m_validInBatch = false;
}

// forHandle may return nullptr, and the batch then does nothing.
HolidayLookupBatch::HolidayLookupBatch(Table &holidays) : m_cache(HolidayRuleCache::forHandle(holidays))
{
    if (m_cache)
        m_cache->beginBatch();
}

HolidayLookupBatch::~HolidayLookupBatch()
{
    if (m_cache)
        m_cache->endBatch();
}

} // namespace dv
