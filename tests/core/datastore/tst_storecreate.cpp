// Creating and opening stores: every table of the schema, refusal of an
// existing store, missing folders, the SQLite settings, created tables.

#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"
#include "support/TestStores.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <future>
#include <thread>

using namespace dv;

class TestStoreCreate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void schemaTables_data()
    {
        // Each row names a table as the schema lookup receives it: with or without an extension,
        // in any letter case, and as one case without an extension ("taskndel").
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("fields");
        QTest::addColumn<QStringList>("primaryKey");
        QTest::newRow("events") << "dayvault.DB" << 31 << QStringList{"Recno"};
        QTest::newRow("to-dos") << "tasknone.db" << 19 << QStringList{"Recno"};
        QTest::newRow("event trash") << "TASKPDEL.DB" << 34 << QStringList{"Recno"};
        QTest::newRow("to-do trash") << "taskndel" << 22 << QStringList{"Recno"};
        QTest::newRow("users") << "taskuser.db" << 19 << QStringList{"who"};
        QTest::newRow("categories") << "taskctgy.db" << 4 << QStringList{"Category"};
        QTest::newRow("subjects") << "tasksubj.db" << 4 << QStringList{"Subject"};
        QTest::newRow("holidays") << "taskhol.db" << 18 << QStringList{"Imonth", "Recno"};
        QTest::newRow("messages") << "taskmsgs.db" << 16 << QStringList{"WhoFrom", "WhoTo", "Date", "Time", "MRecno"};
        QTest::newRow("contacts") << "contact.DB" << 13 << QStringList{"recno"};
    }
    // For each table, the schema entry must have the expected field count and primary-key fields,
    // and every index may name only fields the table has.
    void schemaTables()
    {
        QFETCH(QString, table);
        QFETCH(int, fields);
        QFETCH(QStringList, primaryKey);
        const TableDef *def = Tables::find(table);
        QVERIFY(def);
        QCOMPARE(def->fields.size(), fields);
        QCOMPARE(def->primaryKey().fields, primaryKey);
        // The primary key is an index without a name; only the other indexes are looked up by
        // name.
        QVERIFY(def->primaryKey().name.isEmpty());
        for (const IndexDef &ix : def->indexes)
            for (const QString &f : ix.fields)
                QVERIFY2(def->field(f), qPrintable(f));
        // Only the contact table is read-only; each other table must have readOnly false.
        QCOMPARE(def->readOnly, def->name == QLatin1String("contact"));
    }

    void schemaDetails()
    {
        const TableDef *events = Tables::find(QStringLiteral("dayvault"));
        QCOMPARE(events->field(QStringLiteral("who"))->size, 100);
        QCOMPARE(events->field(QStringLiteral("Recno"))->size, 48);
        QCOMPARE(events->index(QStringLiteral("IDATETIME"))->fields, QStringList({"Date", "Time"}));
        QCOMPARE(events->index(QStringLiteral("iAlarmDateTime"))->fields, QStringList({"AlarmDate", "AlarmTime"}));
        QCOMPARE(events->index(QStringLiteral("iMasterRecno"))->fields, QStringList({"MasterRecno"}));
        QCOMPARE(Tables::find(QStringLiteral("taskhol"))->field(QStringLiteral("Recno"))->size, 22);
        QCOMPARE(Tables::find(QStringLiteral("taskuser"))->field(QStringLiteral("supervisor"))->type,
                 FieldType::Boolean);
        QVERIFY(Tables::find(QStringLiteral("taskuser"))->field(QStringLiteral("password"))->size >= 97);
        QVERIFY(Tables::find(QStringLiteral("taskmsgs"))->index(QStringLiteral("iDate")));
        QVERIFY(Tables::contact().index(QStringLiteral("LastFirstname")));
        // baseName drops the folder and the extension and lowercases the rest, so this
        // Windows-style path gives "taskhol".
        QCOMPARE(Schema::baseName(QStringLiteral("C:\\data\\TaskHol.DB")), QStringLiteral("taskhol"));
        // The transfer table is not in the shared schema; createdTables builds it at run time.
        QVERIFY(!Tables::find(QStringLiteral("xfertask")));
    }

    void createRefusesExistingStore_data() { test::addEngineRows(); }
    void createRefusesExistingStore()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        // A new test store has every shared table, which is checked as a whole and then one table
        // at a time.
        QVERIFY(Tables::presentIn(ts.store()));
        for (const TableDef &t : Tables::shared())
            QVERIFY2(ts.store().tableExists(t.name), qPrintable(t.name));
        {
            Table t(ts.store(), QStringLiteral("taskuser"));
            t.open();
            t.append();
            t.setValue(QStringLiteral("who"), QStringLiteral("AB"));
            QVERIFY(t.post());
        }
        try {
            // Creating over a store that already has the tables must throw, with a message
            // containing "already".
            createOfficeStore(ts.settings());
            QFAIL("created over an existing store");
        } catch (const EngineError &e) {
            QVERIFY(e.message().contains(QLatin1String("already")));
        }
        Table t(ts.store(), QStringLiteral("taskuser"));
        t.open();
        // The refused create left the existing data alone: the one user posted above is still
        // there.
        QCOMPARE(t.recordCount(), 1);
    }

    void sqliteFolders()
    {
        QTemporaryDir dir;
        AliasSettings a;
        a.name = QStringLiteral("PLANDEX");
        // The alias points to a subfolder that does not exist, so creating there fails with
        // NotFound instead of creating the folder.
        a.path = dir.filePath(QStringLiteral("missing"));
        try {
            createOfficeStore(a);
            QFAIL("created in a missing folder");
        } catch (const EngineError &e) {
            QCOMPARE(e.code(), EngineErrorCode::NotFound);
        }
        // The folder exists but holds no store file; opening it must fail with NotFound and must
        // not create the file, as the next check shows.
        a.path = dir.path();
        try {
            openOfficeStore(a);
            QFAIL("opened a folder without a store");
        } catch (const EngineError &e) {
            QCOMPARE(e.code(), EngineErrorCode::NotFound);
        }
        QVERIFY(!QFile::exists(Store::sqliteFileName(dir.path())));
        createOfficeStore(a);
        QVERIFY(QFile::exists(Store::sqliteFileName(dir.path())));
        auto store = openOfficeStore(a);
        QCOMPARE(store->kind(), Store::Kind::SQLite);
        QSqlQuery q(store->database());
        // The created store uses the rollback journal in delete mode and full synchronous writes,
        // and passes SQLite's integrity check.
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("delete"));
        QVERIFY(q.exec(QStringLiteral("PRAGMA synchronous")) && q.next());
        QCOMPARE(q.value(0).toInt(), 2); // FULL
        QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        // finish() releases the last statement before the store is used again.
        q.finish();

        // A file of 4096 'x' bytes stands where the SQLite file would be; it is not a valid
        // database, so opening that folder must throw.
        QFile junk(dir.filePath(QStringLiteral("other/plandex.sqlite")));
        QDir(dir.path()).mkdir(QStringLiteral("other"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        a.path = dir.filePath(QStringLiteral("other"));
        QVERIFY_THROWS_EXCEPTION(EngineError, openOfficeStore(a));
    }

    // A workstation opening the store while another one holds the file
    // locked past the busy timeout waits and then opens it.
    void openWaitsOutAnotherWrite()
    {
        QTemporaryDir dir;
        AliasSettings a;
        a.name = QStringLiteral("PLANDEX");
        a.path = dir.path();
        createOfficeStore(a);
        std::promise<void> locked;
        // The thread opens its own named connection and holds an exclusive transaction for longer
        // than the busy timeout, to see whether openOfficeStore waits it out.
        std::thread holder([&] {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
                db.setDatabaseName(Store::sqliteFileName(dir.path()));
                db.open();
                QSqlQuery q(db);
                q.exec(QStringLiteral("BEGIN EXCLUSIVE"));
                // The main thread is released only once the exclusive lock is held, so the open
                // below runs while the file is locked.
                locked.set_value();
                std::this_thread::sleep_for(std::chrono::milliseconds(5600)); // past the 5 s busy timeout
                q.exec(QStringLiteral("COMMIT"));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("holder"));
        });
        locked.get_future().wait();
        std::unique_ptr<Store> store;
        try {
            store = openOfficeStore(a);
        } catch (...) {
            holder.join();
            QFAIL("the store did not open after the other write ended");
        }
        holder.join();
        Table users(*store, QStringLiteral("taskuser"));
        users.open();
        QCOMPARE(users.recordCount(), 0);
    }

    void openAlias()
    {
        QTemporaryDir dir;
        // The variable points the alias configuration to a file in the temporary folder.
        qputenv("DAYVAULT_ENGINE_CONFIG", dir.filePath(QStringLiteral("engine.ini")).toUtf8());
        AliasSettings a;
        a.name = QStringLiteral("PLANDEX");
        a.path = dir.path();
        AliasConfig::setAlias(a);
        createOfficeStore(a);
        // The alias is found by name whatever its letter case: it was saved as "PLANDEX" and is
        // opened as "plandex".
        auto store = openOfficeStore(QStringLiteral("plandex"));
        QVERIFY(Tables::presentIn(*store));
        try {
            openOfficeStore(QStringLiteral("NOPE"));
            QFAIL("opened a missing alias");
        } catch (const EngineError &e) {
            QCOMPARE(e.code(), EngineErrorCode::NotFound);
        }
        qunsetenv("DAYVAULT_ENGINE_CONFIG");
    }

    void createdTables_data() { test::addEngineRows(); }
    void createdTables()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        // The copy starts from the events table definition and gets a new name and only its first
        // index, so it stays within the schema's field types.
        TableDef xfer = *Tables::find(QStringLiteral("dayvault"));
        xfer.name = QStringLiteral("xfertask");
        xfer.indexes = {xfer.indexes.front()};
        ts.store().createTable(xfer);
        // Creating a table that already exists throws instead of replacing it.
        QVERIFY_THROWS_EXCEPTION(EngineError, ts.store().createTable(xfer));
        {
            // The table name is accepted with a ".db" suffix here and in capitals on the other
            // connection below.
            Table t(ts.store(), QStringLiteral("xfertask.db"));
            t.open();
            t.append();
            t.setValue(QStringLiteral("Recno"), QStringLiteral("X1"));
            t.setValue(QStringLiteral("Date"), QDate(2026, 1, 2));
            QVERIFY(t.post());
        }
        // Another workstation knows the table from the store itself.
        auto other = ts.openAnother();
        QVERIFY(other->tableExists(QStringLiteral("XFERTASK")));
        QCOMPARE(other->tableDef(QStringLiteral("xfertask"))->fields.size(), xfer.fields.size());
        {
            Table t(*other, QStringLiteral("xfertask"));
            t.open();
            QCOMPARE(t.asDate(QStringLiteral("Date")), QDate(2026, 1, 2));
        }
        // A table dropped through one connection is gone for the other, and dropping it again
        // throws.
        other->dropTable(QStringLiteral("xfertask"));
        QVERIFY(!ts.store().tableExists(QStringLiteral("xfertask")));
        QVERIFY_THROWS_EXCEPTION(EngineError, ts.store().dropTable(QStringLiteral("xfertask")));
    }

    void writeRollsBack_data() { test::addEngineRows(); }
    void writeRollsBack()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        Table t(ts.store(), QStringLiteral("taskctgy"));
        t.open();
        try {
            // write() runs the callback in a transaction. The exception ends the callback after
            // the post, the transaction is rolled back, and the exception reaches the caller.
            ts.store().write([&] {
                t.append();
                t.setValue(QStringLiteral("Category"), QStringLiteral("A"));
                t.post();
                QVERIFY(ts.store().inTransaction());
                throw std::runtime_error("stop");
            });
        } catch (const std::runtime_error &) {}
        // After the rollback no transaction is open and the posted category is gone after a
        // refresh.
        QVERIFY(!ts.store().inTransaction());
        t.refresh();
        QCOMPARE(t.recordCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStoreCreate)
#include "tst_storecreate.moc"
