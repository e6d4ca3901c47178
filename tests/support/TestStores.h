#pragma once

// Fresh stores on both engines for store tests.
//
//   void TestX::something_data() { dv::test::addEngineRows(); }
//   void TestX::something()
//   {
//       QFETCH(QString, engine);
//       DV_REQUIRE_ENGINE(engine);          // see below
//       dv::test::TestStore ts(engine);     // every shared table, empty
//       dv::Table t(ts.store(), "dayvault");
//       ...
//   }
//
// SQLite: a data folder in a temporary directory. PostgreSQL: a new database
// with a unique name on the server of DV_TEST_PG_HOST / DV_TEST_PG_PORT /
// DV_TEST_PG_USER, dropped again at the end.
//
// A "postgres" row is skipped only when no server is configured at all (a
// test program run by hand). It fails when the test command said that it
// started one (DV_TEST_PG_REQUIRED=1) and DV_TEST_PG_PORT is missing, and
// whenever the configured server cannot be reached: a run that was meant
// to cover PostgreSQL never passes without it.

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
// True for "sqlite"; for "postgres" when DV_TEST_PG_PORT is set or the test
// command requires the server (a test that skips on false never skips a
// row the run was meant to cover).
bool engineAvailable(const QString &engine);

// What DV_REQUIRE_ENGINE does with a row of this engine.
struct EngineCheck {
    enum class Outcome { Run, Skip, Fail };
    Outcome outcome = Outcome::Run;
    QString message;
};
// Probes the PostgreSQL server once per process (with a bounded connection
// time-out) and remembers the answer.
EngineCheck checkEngine(const QString &engine);
// Adds the column "engine" and one row per engine (named after it) to a
// Qt Test _data table. Tables with more columns: add the column yourself
// and loop over engines().
void addEngineRows();

class TestStore {
public:
    // Creates the tables (by default every shared table) in a fresh store and
    // opens it. Throws EngineError when that fails. lockTakeOverMs: the
    // SQLite lock take-over time of this store and of every Store opened
    // with settings(); tests of the take-over shorten it.
    explicit TestStore(const QString &engine, const QList<TableDef> &tables = Tables::shared(),
                       int lockTakeOverMs = AliasSettings::kDefaultLockTakeOverMs);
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
        const dv::test::EngineCheck dvEngineCheck = dv::test::checkEngine(engine);                                     \
        if (dvEngineCheck.outcome == dv::test::EngineCheck::Outcome::Skip)                                             \
            QSKIP(qPrintable(dvEngineCheck.message));                                                                  \
        if (dvEngineCheck.outcome == dv::test::EngineCheck::Outcome::Fail)                                             \
            QFAIL(qPrintable(dvEngineCheck.message));                                                                  \
    } while (false)
