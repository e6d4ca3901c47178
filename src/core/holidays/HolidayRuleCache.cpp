#include "core/holidays/HolidayRuleCache.h"

#include "core/datastore/Store.h"
#include "core/datastore/Table.h"

namespace dv {

namespace {
const QString &imonthField()
{
    static const QString name = QStringLiteral("Imonth");
    return name;
}
} // namespace

HolidayRuleCache::HolidayRuleCache(Store &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_stampQuery(store.database())
{
    // Every post and delete of any workstation adds a row to the change log
    // in its own transaction. SQLite runs one writer at a time, so the log's
    // highest id tells whether anything changed. PostgreSQL hands out ids
    // when rows are written, not when they commit: a transaction may commit
    // ids below the highest one seen. Its last id is taken just before its
    // commit, so it lands near the top: the number of ids there is part of
    // the stamp too.
    m_stampQuery.setForwardOnly(true);
    if (store.kind() == Store::Kind::PostgreSQL) {
        m_stampQuery.prepare(QStringLiteral(
            "SELECT max(id) * 100000 + count(*) FROM dv_changes "
            "WHERE id > (SELECT coalesce(max(id), 0) FROM dv_changes) - 200"));
    } else {
        m_stampQuery.prepare(QStringLiteral("SELECT coalesce(max(id), 0) FROM dv_changes"));
    }
}

HolidayRuleCache *HolidayRuleCache::forHandle(Table &holidays)
{
    if (!holidays.indexName().isEmpty() || holidays.hasRange() || holidays.filtered())
        return nullptr;
    Store &store = holidays.store();
    if (store.inTransaction())
        return nullptr;
    ChangeWatcher *watcher = store.watcher();
    if (!watcher)
        return nullptr;
    auto *cache = watcher->findChild<HolidayRuleCache *>(QString(), Qt::FindDirectChildrenOnly);
    return cache ? cache : new HolidayRuleCache(store, watcher);
}

void HolidayRuleCache::validate()
{
    if (m_batchDepth > 0 && m_validInBatch)
        return;
    qint64 stamp = -1;
    if (m_stampQuery.exec() && m_stampQuery.next())
        stamp = m_stampQuery.value(0).toLongLong();
    m_stampQuery.finish();
    // An unreadable stamp keeps nothing: every call then reads the table.
    if (stamp < 0 || stamp != m_stamp) {
        m_loaded.fill(false);
        m_stamp = stamp;
    }
    m_validInBatch = stamp >= 0;
}

void HolidayRuleCache::load(Table &holidays, int from, int to)
{
    for (int m = from; m <= to; ++m)
        m_rules[size_t(m - 1)].clear();
    holidays.findNearest({from});
    for (; !holidays.eof(); holidays.next()) {
        const int month = holidays.asInteger(imonthField());
        if (month > to)
            break;
        if (month >= from)
            m_rules[size_t(month - 1)].push_back(HolidayRule::fromRecord(holidays));
    }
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
    if (!complete)
        load(holidays, from, to);
    out.fill(nullptr);
    for (int m = from; m <= to; ++m)
        out[size_t(m - from)] = &m_rules[size_t(m - 1)];
}

void HolidayRuleCache::beginBatch()
{
    if (m_batchDepth++ == 0)
        m_validInBatch = false;
}

void HolidayRuleCache::endBatch()
{
    if (--m_batchDepth == 0)
        m_validInBatch = false;
}

HolidayLookupBatch::HolidayLookupBatch(Table &holidays)
    : m_cache(HolidayRuleCache::forHandle(holidays))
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
