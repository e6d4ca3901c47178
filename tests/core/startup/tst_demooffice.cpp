#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "core/options/Options.h"
#include "core/startup/DemoOffice.h"
#include "core/startup/PasswordHash.h"
#include "support/TempSettings.h"
#include "support/TestStores.h"

#include <QtTest>

using namespace dv;

class TestDemoOffice : public QObject {
    Q_OBJECT

    static int count(Store &store, const QString &table)
    {
        Table t(store, table);
        t.open();
        return t.recordCount();
    }

private Q_SLOTS:
    void fillsAnEmptyStore_data() { test::addEngineRows(); }
    void fillsAnEmptyStore()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        const QDate today(2026, 3, 9);
        DemoOffice::fill(ts.store(), today);

        Table users(ts.store(), QStringLiteral("taskuser"));
        users.open();
        QCOMPARE(users.recordCount(), 3);
        QVERIFY(users.findKey({QStringLiteral("ANN")}));
        QVERIFY(verifyPassword(QStringLiteral("demo"), users.asString(QStringLiteral("password"))));
        QVERIFY(users.findKey({QStringLiteral("CAT")}));
        QVERIFY(users.asString(QStringLiteral("password")).isEmpty());

        QVERIFY(count(ts.store(), QStringLiteral("taskctgy")) >= 5);
        QVERIFY(count(ts.store(), QStringLiteral("tasknone")) >= 5);
        QCOMPARE(count(ts.store(), QStringLiteral("taskhol")), 5);

        // Tasks on both sides of today, every one with a key and a creator.
        Table tasks(ts.store(), QStringLiteral("dayvault"));
        tasks.open();
        QVERIFY(tasks.recordCount() > 40);
        bool before = false, after = false;
        for (tasks.first(); !tasks.eof(); tasks.next()) {
            QVERIFY(!tasks.asString(QStringLiteral("Recno")).isEmpty());
            QVERIFY(!tasks.asString(QStringLiteral("From")).isEmpty());
            before |= tasks.asDate(QStringLiteral("Date")) < today;
            after |= tasks.asDate(QStringLiteral("Date")) > today.addMonths(1);
        }
        QVERIFY(before && after);
    }

    // The demo office's new tasks default to the middle priority; a choice
    // this account made already stays, and a fresh account without the demo
    // keeps the first entry.
    void proposesTheMiddlePriority()
    {
        TempSettings fresh;
        Options o;
        o.readFrom(fresh.store(), QString());
        QCOMPARE(o.defaultPriority, QStringLiteral("1 - Urgent"));
        Options::proposePriorityIndex(fresh.store(), 2);
        o.readFrom(fresh.store(), QString());
        QCOMPARE(o.defaultPriority, QStringLiteral("3 - Med"));

        TempSettings chosen;
        chosen.setFileText("[Options]\nPriority=4\n");
        Options::proposePriorityIndex(chosen.store(), 2);
        o.readFrom(chosen.store(), QString());
        QCOMPARE(o.defaultPriority, QStringLiteral("5 - None"));
    }

    void refusesAStoreWithUsers()
    {
        test::TestStore ts(QStringLiteral("sqlite"));
        DemoOffice::fill(ts.store(), QDate(2026, 3, 9));
        const int tasks = count(ts.store(), QStringLiteral("dayvault"));
        QVERIFY_THROWS_EXCEPTION(EngineError, DemoOffice::fill(ts.store(), QDate(2026, 3, 9)));
        QCOMPARE(count(ts.store(), QStringLiteral("dayvault")), tasks);
    }
};

QTEST_GUILESS_MAIN(TestDemoOffice)
#include "tst_demooffice.moc"
