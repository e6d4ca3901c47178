// Record locks and the change watcher between two Stores on one store, as
// two workstations see it (the same code runs in separate processes in
// tst_storeprocesses).

#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "support/TestStores.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

using namespace dv;

namespace {

void addCategory(Store &store, const QString &name)
{
    Table t(store, QStringLiteral("taskctgy"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("Category"), name);
    QVERIFY(t.post());
}

// The engine error of fn, or a failure when there is none.
EngineError errorOf(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const EngineError &e) {
        return e;
    }
    return EngineError(EngineErrorCode::Other, QStringLiteral("<no error>"));
}

} // namespace

class TestRecordLocks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lockedForOthersUntilPostOrCancel_data() { test::addEngineRows(); }
    void lockedForOthersUntilPostOrCancel()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        ts.store().setIdentity(QStringLiteral("AB"), QStringLiteral("WORKSTATION1"));
        addCategory(ts.store(), QStringLiteral("Work"));
        auto other = ts.openAnother();
        other->setIdentity(QStringLiteral("CD"), QStringLiteral("WORKSTATION2"));

        Table mine(ts.store(), QStringLiteral("taskctgy"));
        mine.open();
        mine.edit();
        mine.setValue(QStringLiteral("AddWho"), QStringLiteral("AB"));

        Table theirs(*other, QStringLiteral("taskctgy"));
        theirs.open();
        EngineError e = errorOf([&] { theirs.edit(); });
        QCOMPARE(e.code(), EngineErrorCode::Locked);
        QCOMPARE(e.message(), QStringLiteral("Record locked by AB on WORKSTATION1."));
        QCOMPARE(theirs.state(), Table::State::Browse);
        e = errorOf([&] { theirs.remove(); });
        QCOMPARE(e.code(), EngineErrorCode::Locked);

        const auto locks = other->locks();
        QCOMPARE(locks.size(), 1);
        QCOMPARE(locks[0].table, QStringLiteral("taskctgy"));
        QCOMPARE(locks[0].key, QStringLiteral("Work"));
        QCOMPARE(locks[0].userId, QStringLiteral("AB"));
        QCOMPARE(locks[0].machine, QStringLiteral("WORKSTATION1"));
        QVERIFY(!locks[0].stale);

        QVERIFY(mine.post());
        QVERIFY(other->locks().isEmpty());
        theirs.edit(); // free again, and the edit sees the posted value
        QCOMPARE(theirs.asString(QStringLiteral("AddWho")), QStringLiteral("AB"));
        e = errorOf([&] { mine.edit(); });
        QCOMPARE(e.message(), QStringLiteral("Record locked by CD on WORKSTATION2."));
        theirs.cancel();
        mine.edit();
        mine.cancel();
        theirs.edit();
        theirs.setValue(QStringLiteral("AddWho"), QStringLiteral("CD"));
        QVERIFY(theirs.post());
        mine.refresh();
        QCOMPARE(mine.asString(QStringLiteral("AddWho")), QStringLiteral("CD"));
    }

    void twoHandlesOfOneStore_data() { test::addEngineRows(); }
    void twoHandlesOfOneStore()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        addCategory(ts.store(), QStringLiteral("Work"));
        auto other = ts.openAnother();
        Table a(ts.store(), QStringLiteral("taskctgy")), b(ts.store(), QStringLiteral("taskctgy"));
        Table c(*other, QStringLiteral("taskctgy"));
        a.open();
        b.open();
        c.open();
        a.edit();
        b.edit(); // one workstation may edit a record through two handles
        QVERIFY(a.post());
        QCOMPARE(errorOf([&] { c.edit(); }).code(), EngineErrorCode::Locked); // b still holds it
        b.setValue(QStringLiteral("AddWho"), QStringLiteral("XY"));
        QVERIFY(b.post());
        c.edit();
        c.cancel();
    }

    // A post inside a caller's transaction keeps its lock until that
    // transaction ends, and frees it however it ends.
    void postInsideCallerTransaction_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("commit");
        for (const QString &e : test::engines()) {
            QTest::newRow(qPrintable(e + ": committed")) << e << true;
            QTest::newRow(qPrintable(e + ": rolled back")) << e << false;
        }
    }
    void postInsideCallerTransaction()
    {
        QFETCH(QString, engine);
        QFETCH(bool, commit);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        addCategory(ts.store(), QStringLiteral("Work"));
        auto other = ts.openAnother();
        Table mine(ts.store(), QStringLiteral("taskctgy")), theirs(*other, QStringLiteral("taskctgy"));
        mine.open();
        theirs.open();
        mine.edit();
        try {
            ts.store().write([&] {
                mine.setValue(QStringLiteral("AddWho"), QStringLiteral("AB"));
                if (!mine.post())
                    throw std::logic_error("not posted");
                // (Another SQLite connection in this thread would wait for
                // this transaction: the lock is not probed from here.)
                if (!commit)
                    throw std::runtime_error("undo");
            });
        } catch (const std::runtime_error &) {}
        theirs.edit();
        QCOMPARE(theirs.asString(QStringLiteral("AddWho")), commit ? QStringLiteral("AB") : QString());
        theirs.cancel();
    }

    void lockFreedWhenHolderCloses_data() { test::addEngineRows(); }
    void lockFreedWhenHolderCloses()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        addCategory(ts.store(), QStringLiteral("Work"));
        auto holder = ts.openAnother();
        {
            Table t(*holder, QStringLiteral("taskctgy"));
            t.open();
            t.edit();
            holder.reset(); // the program ends with the record in edit
        }
        Table t(ts.store(), QStringLiteral("taskctgy"));
        t.open();
        t.edit();
        QVERIFY(t.post());
    }

    // A holder that stops beating (hung, or its machine gone) loses the lock
    // after the bound; when it wakes up, its post fails instead of writing
    // over the new holder's change.
    void takeOverAfterHeartbeatStops()
    {
        test::TestStore ts(QStringLiteral("sqlite"));
        ts.store().setIdentity(QStringLiteral("AB"), QStringLiteral("WS1"));
        addCategory(ts.store(), QStringLiteral("Work"));
        auto other = ts.openAnother();
        other->setIdentity(QStringLiteral("CD"), QStringLiteral("WS2"));
        Table sleeper(ts.store(), QStringLiteral("taskctgy")), taker(*other, QStringLiteral("taskctgy"));
        sleeper.open();
        taker.open();
        sleeper.edit();
        sleeper.setValue(QStringLiteral("AddWho"), QStringLiteral("AB"));

        // While the holder beats, it keeps the lock however long it takes.
        QCOMPARE(errorOf([&] { taker.edit(); }).code(), EngineErrorCode::Locked);
        QTest::qWait(11000); // the event loop runs the heartbeat
        QCOMPARE(errorOf([&] { taker.edit(); }).code(), EngineErrorCode::Locked);

        // No events, no heartbeat: after the bound the lock is free.
        QThread::msleep(10500);
        taker.edit();
        taker.setValue(QStringLiteral("AddWho"), QStringLiteral("CD"));
        const EngineError e = errorOf([&] { sleeper.post(); });
        QCOMPARE(e.code(), EngineErrorCode::Locked);
        QCOMPARE(e.message(), QStringLiteral("Record locked by CD on WS2."));
        QCOMPARE(sleeper.state(), Table::State::Edit);
        QVERIFY(taker.post());
        // The woken holder cannot write even once the new holder is done.
        QCOMPARE(errorOf([&] { sleeper.post(); }).code(), EngineErrorCode::Locked);
        sleeper.cancel();
        sleeper.refresh();
        QCOMPARE(sleeper.asString(QStringLiteral("AddWho")), QStringLiteral("CD"));
    }

    void watcherSeesOtherWorkstations_data() { test::addEngineRows(); }
    void watcherSeesOtherWorkstations()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        auto other = ts.openAnother();
        ChangeWatcher *watcher = ts.store().watcher();
        QSignalSpy spy(watcher, &ChangeWatcher::tablesChanged);
        watcher->start();

        addCategory(*other, QStringLiteral("Work")); // another workstation posts
        QVERIFY(spy.wait(3000));
        QCOMPARE(spy.takeFirst().at(0).toStringList(), QStringList{QStringLiteral("taskctgy")});

        addCategory(ts.store(), QStringLiteral("Home")); // our own posts are no news
        QVERIFY(!spy.wait(2000));

        {
            Table t(*other, QStringLiteral("taskctgy"));
            t.open();
            t.remove();
        }
        Table u(*other, QStringLiteral("tasksubj"));
        u.open();
        u.append();
        u.setValue(QStringLiteral("Subject"), QStringLiteral("Lunch"));
        QVERIFY(u.post());
        QStringList seen;
        while (seen.size() < 2 && spy.wait(3000))
            for (const auto &args : std::as_const(spy))
                for (const QString &t : args.at(0).toStringList())
                    if (!seen.contains(t))
                        seen << t;
        seen.sort();
        QCOMPARE(seen, QStringList({QStringLiteral("taskctgy"), QStringLiteral("tasksubj")}));
        watcher->stop();
    }
};

QTEST_GUILESS_MAIN(TestRecordLocks)
#include "tst_recordlocks.moc"
