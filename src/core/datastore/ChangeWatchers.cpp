#include "core/datastore/ChangeWatchers.h"

#include "core/datastore/SqliteStore.h"

namespace dv {

namespace {
constexpr int kSqlitePollMs = 1000;

QStringList allSharedTables()
{
    QStringList names;
    for (const TableDef &t : Schema::sharedTables())
        names << t.name;
    return names;
}
} // namespace

SqliteChangeWatcher::SqliteChangeWatcher(SqliteStore &store)
    : m_store(store)
{
    m_timer.setInterval(kSqlitePollMs);
    connect(&m_timer, &QTimer::timeout, this, &SqliteChangeWatcher::poll);
}

void SqliteChangeWatcher::start()
{
    if (m_timer.isActive())
        return;
    try {
        m_dataVersion = m_store.dataVersion();
        const auto rows = m_store.selectValues(QStringLiteral("SELECT max(id) FROM dv_changes"), {});
        m_lastChangeId = rows.isEmpty() ? 0 : rows.front().value(0).toLongLong();
    } catch (const EngineError &) {
        m_dataVersion = -1; // the first poll catches up
    }
    m_timer.start();
}

void SqliteChangeWatcher::stop() { m_timer.stop(); }

void SqliteChangeWatcher::poll()
{
    if (m_store.inTransaction())
        return;
    try {
        const qint64 version = m_store.dataVersion();
        if (version == m_dataVersion)
            return;
        m_dataVersion = version;
        const auto first = m_store.selectValues(QStringLiteral("SELECT min(id) FROM dv_changes"), {});
        const qint64 oldest = first.isEmpty() ? 0 : first.front().value(0).toLongLong();
        const auto rows = m_store.selectValues(
            QStringLiteral("SELECT id, tbl, session FROM dv_changes WHERE id > ? ORDER BY id"), {m_lastChangeId});
        QSet<QString> tables;
        // The log was pruned past what we saw last: say everything changed.
        const bool gap = m_lastChangeId > 0 && oldest > m_lastChangeId + 1;
        for (const QVariantList &r : rows) {
            m_lastChangeId = r[0].toLongLong();
            if (r[2].toLongLong() != m_store.sessionId())
                tables.insert(r[1].toString());
        }
        QStringList names = gap ? allSharedTables() : QStringList(tables.begin(), tables.end());
        if (names.isEmpty())
            return;
        names.sort();
        Q_EMIT tablesChanged(names);
    } catch (const EngineError &) {
        // The next poll tries again.
    }
}

} // namespace dv
