#pragma once

#include "core/datastore/Store.h"

#include <QSet>
#include <QTimer>

namespace dv {

class SqliteStore;

// SQLite: polls PRAGMA data_version about every second; when another
// connection has committed, reads the change log past the last row seen and
// reports the tables that other sessions changed.
class SqliteChangeWatcher final : public ChangeWatcher {
    Q_OBJECT
public:
    explicit SqliteChangeWatcher(SqliteStore &store);
    void start() override;
    void stop() override;
    // One poll, as the timer does it (also for callers without an event loop).
    void poll();

private:
    SqliteStore &m_store;
    QTimer m_timer;
    qint64 m_dataVersion = -1;
    qint64 m_lastChangeId = 0;
};

} // namespace dv
