// Record locks between two Stores on one store, as two workstations see
// them. The take-over of a hung holder's lock and the change watcher are
// tested between real processes in tst_storeprocesses.

#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "support/TestStores.h"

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
};

QTEST_GUILESS_MAIN(TestRecordLocks)
#include "tst_recordlocks.moc"
