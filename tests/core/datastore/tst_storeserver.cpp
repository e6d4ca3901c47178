// The PostgreSQL store when the server drops its connections: reads and
// writes reconnect, a lost lock connection loses its locks, and the change
// watcher catches up with what it missed.

#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "support/TestStores.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using namespace dv;

namespace {

// Ends the server sessions whose application name is user@machine, except
// those in `keep`, and waits until they are gone; returns how many (-1 when
// they do not end).
int terminate(Store &via, const QString &applicationName, const QList<qint64> &keep = {})
{
    QSqlQuery q(via.database());
    q.prepare(
        QStringLiteral("SELECT pid FROM pg_stat_activity WHERE application_name = ? AND pid <> pg_backend_pid()"));
    q.addBindValue(applicationName);
    q.exec();
    QList<qint64> pids;
    while (q.next())
        if (!keep.contains(q.value(0).toLongLong()))
            pids << q.value(0).toLongLong();
    q.finish();
    for (qint64 pid : pids) {
        QSqlQuery t(via.database());
        t.prepare(QStringLiteral("SELECT pg_terminate_backend(?)"));
        t.addBindValue(pid);
        t.exec();
    }
    // The sessions are gone once the server no longer lists them.
    const auto stillListed = [&] {
        QSqlQuery t(via.database());
        t.prepare(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ANY(?::int[])"));
        QStringList list;
        for (qint64 pid : std::as_const(pids))
            list << QString::number(pid);
        t.addBindValue(u'{' + list.join(u',') + u'}');
        return t.exec() && t.next() ? t.value(0).toInt() : -1;
    };
    QElapsedTimer waited;
    waited.start();
    while (stillListed() != 0) {
        if (waited.elapsed() > 10000)
            return -1;
        QTest::qWait(20);
    }
    return int(pids.size());
}

qint64 backendPid(Store &store)
{
    QSqlQuery q(store.database());
    q.exec(QStringLiteral("SELECT pg_backend_pid()"));
    return q.next() ? q.value(0).toLongLong() : 0;
}

void addCategory(Table &t, const QString &name)
{
    t.append();
    t.setValue(QStringLiteral("Category"), name);
    QVERIFY(t.post());
}

} // namespace

class TestStoreServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { DV_REQUIRE_ENGINE(QStringLiteral("postgres")); }

    void readsAndWritesReconnect()
    {
        test::TestStore ts(QStringLiteral("postgres"));
        ts.store().setIdentity(QStringLiteral("RC"), QStringLiteral("LOST1"));
        auto admin = ts.openAnother();
        Table t(ts.store(), QStringLiteral("taskctgy"));
        t.open();
        addCategory(t, QStringLiteral("Work"));

        QVERIFY(terminate(*admin, QStringLiteral("RC@LOST1")) >= 1);
        t.refresh();
        QCOMPARE(t.recordCount(), 1);

        QVERIFY(terminate(*admin, QStringLiteral("RC@LOST1")) >= 1);
        addCategory(t, QStringLiteral("Home")); // the write transaction runs again on a new connection
        QCOMPARE(t.recordCount(), 2);
    }

    void lostLockConnectionLosesLocks()
    {
        test::TestStore ts(QStringLiteral("postgres"));
        ts.store().setIdentity(QStringLiteral("RC"), QStringLiteral("LOST2"));
        auto other = ts.openAnother();
        other->setIdentity(QStringLiteral("CD"), QStringLiteral("WS2"));
        Table mine(ts.store(), QStringLiteral("taskctgy")), theirs(*other, QStringLiteral("taskctgy"));
        mine.open();
        theirs.open();
        addCategory(mine, QStringLiteral("Work"));
        mine.edit();
        mine.setValue(QStringLiteral("AddWho"), QStringLiteral("RC"));

        QVERIFY(terminate(*other, QStringLiteral("RC@LOST2"), {backendPid(ts.store())}) == 1);
        theirs.edit(); // the server freed the lock with the session
        try {
            mine.post();
            QFAIL("posted without its lock");
        } catch (const EngineError &e) {
            QCOMPARE(e.code(), EngineErrorCode::Locked);
            QCOMPARE(e.message(), QStringLiteral("Record locked by CD on WS2."));
        }
        QVERIFY(theirs.post());
        mine.cancel();
        mine.edit(); // a new lock connection
        QVERIFY(mine.post());
    }

    void watcherCatchesUpAfterReconnect()
    {
        test::TestStore ts(QStringLiteral("postgres"));
        ts.store().setIdentity(QStringLiteral("RC"), QStringLiteral("LOST3"));
        auto other = ts.openAnother();
        ChangeWatcher *watcher = ts.store().watcher();
        QSignalSpy spy(watcher, &ChangeWatcher::tablesChanged);
        watcher->start();
        QVERIFY(terminate(*other, QStringLiteral("RC@LOST3"), {backendPid(ts.store())}) == 1);

        Table t(*other, QStringLiteral("taskctgy"));
        t.open();
        addCategory(t, QStringLiteral("Work")); // its NOTIFY reaches nobody
        QVERIFY(spy.wait(10000));
        QCOMPARE(spy.takeFirst().at(0).toStringList(), QStringList{QStringLiteral("taskctgy")});
    }
};

QTEST_GUILESS_MAIN(TestStoreServer)
#include "tst_storeserver.moc"
