#pragma once

// Fresh stores on both engines for store tests.
//
//   void TestX::something_data() { dv::test::addEngineRows(); }
//   void TestX::something()
//   {
//       QFETCH(QString, engine);
//       DV_REQUIRE_ENGINE(engine);          // skips "postgres" without a server
//       dv::test::TestStore ts(engine);     // every shared table, empty
//       dv::Table t(ts.store(), "dayvault");
//       ...
//   }
//
// SQLite: a data folder in a temporary directory. PostgreSQL: a new database
// with a unique name on the server of DV_TEST_PG_HOST / DV_TEST_PG_PORT /
// DV_TEST_PG_USER, dropped again at the end.

#include "core/datastore/Schema.h"
#include "core/datastore/Store.h"
#include "core/records/Tables.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace dv::test {

// "sqlite" and "postgres".
QStringList engines();
// True for "sqlite"; for "postgres" when DV_TEST_PG_PORT is set.
bool engineAvailable(const QString &engine);
// Adds the column "engine" and one row per engine (named after it) to a
// Qt Test _data table. Tables with more columns: add the column yourself
// and loop over engines().
void addEngineRows();

class TestStore {
public:
    // Creates the tables (by default every shared table) in a fresh store and
    // opens it. Throws EngineError when that fails.
    explicit TestStore(const QString &engine, const QList<TableDef> &tables = Tables::shared());
    ~TestStore();
    TestStore(const TestStore &) = delete;
    TestStore &operator=(const TestStore &) = delete;

    Store &store() { return *m_store; }
    // The settings that open this store, e.g. for another Store (another
    // workstation) or a helper process.
    const AliasSettings &settings() const { return m_settings; }
    std::unique_ptr<Store> openAnother() const { return openOfficeStore(m_settings); }
    bool isPostgres() const { return m_settings.isPostgres(); }

private:
    AliasSettings m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Store> m_store;
};

} // namespace dv::test

#define DV_REQUIRE_ENGINE(engine)                                                                                      \
    do {                                                                                                               \
        if (!dv::test::engineAvailable(engine))                                                                        \
            QSKIP("PostgreSQL store tests need a server: set DV_TEST_PG_PORT (scripts/test does)");                    \
    } while (false)
