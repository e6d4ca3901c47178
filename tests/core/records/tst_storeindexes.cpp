// A store made before an index was added to the table definitions gets it
// from Store::createMissingIndexes (taskutil indexes), on both engines; a
// second call changes nothing.

#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QSqlQuery>
#include <QtTest>

using namespace dv;

namespace {

// Looks the index up in the catalog of each engine: sqlite_master for SQLite and pg_indexes
// otherwise. A failed query or an empty result counts as no index.
bool indexExists(Store &store, const QString &name)
{
    QSqlQuery q(store.database());
    const QString sql = store.kind() == Store::Kind::SQLite
                            ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?")
                            : QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname = ?");
    q.prepare(sql);
    q.addBindValue(name);
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

} // namespace

class TestStoreIndexes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void missingIndexesCreated_data() { test::addEngineRows(); }
    void missingIndexesCreated()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        Store &store = ts.store();
        test::insertRows(store, "dayvault",
                         {{{"Recno", "A"}, {"Subject", "Beta"}, {"Date", QDate(2024, 1, 2)}},
                          {{"Recno", "B"}, {"Subject", "Alpha"}, {"Date", QDate(2024, 1, 3)}}});
        const QString index = QStringLiteral("dayvault_iSubjectDate");
        // A new store is expected to come with the index already built from the table definitions.
        QVERIFY(indexExists(store, index));
        {
            QSqlQuery q(store.database());
            // The name is quoted because it mixes upper and lower case, which PostgreSQL would
            // fold to lower case if left unquoted.
            QVERIFY(q.exec(QStringLiteral("DROP INDEX \"%1\"").arg(index)));
        }
        QVERIFY(!indexExists(store, index));
        // createMissingIndexes returns a number above zero here, after rebuilding the dropped
        // index.
        QVERIFY(store.createMissingIndexes() > 0);
        QVERIFY(indexExists(store, index));
        store.createMissingIndexes(); // nothing left to add: no error
        Table t(store, "dayvault");
        t.open();
        // Reading in Subject, Date, Time order must put "Alpha" first, even though it was inserted
        // second.
        t.setOrderBy({"Subject", "Date", "Time"});
        t.first();
        QCOMPARE(t.asString("Subject"), QString("Alpha"));
    }
};

QTEST_GUILESS_MAIN(TestStoreIndexes)
#include "tst_storeindexes.moc"
