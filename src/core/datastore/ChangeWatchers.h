#pragma once

#include "core/datastore/Store.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTimer>

namespace dv {

class SqliteStore;
class PostgresStore;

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

// PostgreSQL: LISTEN on a connection of its own; every post and delete
// sends a NOTIFY "id|session|table" with its transaction. A ping every few
// seconds notices a lost connection; after reconnecting, the change log past
// the last id seen tells what was missed.
class PostgresChangeWatcher final : public ChangeWatcher {
    Q_OBJECT
public:
    explicit PostgresChangeWatcher(PostgresStore &store);
    ~PostgresChangeWatcher() override;
    void start() override;
    void stop() override;

private:
    void connectListener();
    void disconnectListener();
    void onNotification(const QString &name, QSqlDriver::NotificationSource source, const QVariant &payload);
    void ping();
    void resync();
    void flush();

    PostgresStore &m_store;
    QSqlDatabase m_listen;
    QString m_connectionName;
    QTimer m_pingTimer;
    QTimer m_flushTimer; // gathers the notifications of one burst into one signal
    QSet<QString> m_pending;
    qint64 m_lastChangeId = 0;
    bool m_running = false;
};

} // namespace dv
