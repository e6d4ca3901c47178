/*
 * Gives store tests a fresh store on SQLite or PostgreSQL and decides whether a PostgreSQL row
 * runs, skips or fails. SQLite stores live in a temporary folder. PostgreSQL stores are new
 * databases on the server named by the DV_TEST_PG_* variables; each is created and dropped through
 * short-lived admin connections to the maintenance database. checkEngine() probes the server only
 * once per process and returns the same answer for every later row. One atomic counter keeps both
 * admin connection names and database names distinct within a process.
 */
#include "support/TestStores.h"

#include "core/datastore/EngineError.h"
#include "core/records/Tables.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace dv::test {

namespace {

std::atomic<int> g_counter{0};

AliasSettings serverSettings()
{
    AliasSettings a;
    a.name = QStringLiteral("TEST");
    a.driver = AliasSettings::Driver::PostgreSQL;
    a.host = qEnvironmentVariable("DV_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
    // An unset DV_TEST_PG_PORT reads as 0, which serverConfigured() treats as no server.
    a.port = qEnvironmentVariableIntValue("DV_TEST_PG_PORT");
    a.user = qEnvironmentVariable("DV_TEST_PG_USER", QStringLiteral("postgres"));
    return a;
}

bool serverConfigured() { return qEnvironmentVariableIntValue("DV_TEST_PG_PORT") > 0; }
bool serverRequired() { return qEnvironmentVariableIntValue("DV_TEST_PG_REQUIRED") > 0; }

// Runs one statement (none when empty) on the server's maintenance database.
void adminExec(const QString &sql)
{
    const AliasSettings a = serverSettings();
    // Qt connection names must be unique, so each call uses its own name, such as
    // "dv-test-admin-5".
    const QString name = QStringLiteral("dv-test-admin-%1").arg(++g_counter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(a.host);
        db.setPort(a.port);
        db.setUserName(a.user);
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        // A failed connection is an IO error, and a failed statement is Other; both carry the
        // driver's text.
        if (!db.open())
            throw EngineError(EngineErrorCode::IO, QStringLiteral("Test server: %1").arg(db.lastError().text()));
        QSqlQuery q(db);
        if (!sql.isEmpty() && !q.exec(sql))
            throw EngineError(EngineErrorCode::Other, QStringLiteral("Test server: %1").arg(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(name);
}

EngineCheck probeServer()
{
    using Outcome = EngineCheck::Outcome;
    if (!serverConfigured()) {
        if (serverRequired())
            return {Outcome::Fail, QStringLiteral("The test command started PostgreSQL (DV_TEST_PG_REQUIRED), but "
                                                  "DV_TEST_PG_PORT does not reach this test")};
        return {Outcome::Skip, QStringLiteral("PostgreSQL store tests need a server: set DV_TEST_PG_PORT "
                                              "(scripts/test does)")};
    }
    try {
        // An empty statement only tests that the server can be reached.
        adminExec(QString());
    } catch (const EngineError &e) {
        const AliasSettings a = serverSettings();
        return {Outcome::Fail, QStringLiteral("The PostgreSQL test server %1@%2:%3 cannot be reached: %4")
                                   .arg(a.user, a.host)
                                   .arg(a.port)
                                   .arg(e.message())};
    }
    // A default EngineCheck has the outcome Run.
    return {};
}

} // namespace

QStringList engines() { return {QStringLiteral("sqlite"), QStringLiteral("postgres")}; }

bool engineAvailable(const QString &engine)
{
    if (engine == QLatin1String("sqlite"))
        return true;
    // Any engine name other than these two is unavailable.
    return engine == QLatin1String("postgres") && (serverConfigured() || serverRequired());
}

EngineCheck checkEngine(const QString &engine)
{
    if (engine == QLatin1String("sqlite"))
        return {};
    if (engine != QLatin1String("postgres"))
        return {EngineCheck::Outcome::Fail, QStringLiteral("Unknown engine \"%1\"").arg(engine)};
    // Stored once per process, including a failure, so an unreachable server costs one connection
    // time-out rather than one per row.
    static const EngineCheck server = probeServer();
    return server;
}

void addEngineRows()
{
    QTest::addColumn<QString>("engine");
    // Each row is named after its engine, so the output reads as something(sqlite) and
    // something(postgres).
    for (const QString &e : engines())
        QTest::newRow(qPrintable(e)) << e;
}

TestStore::TestStore(const QString &engine, const QList<TableDef> &tables, int lockTakeOverMs)
{
    if (engine == QLatin1String("postgres")) {
        m_settings = serverSettings();
        // Only letters, digits and '_': safe to write into CREATE DATABASE.
        m_settings.database = QStringLiteral("dv_test_%1_%2_%3")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(++g_counter)
                                  .arg(QRandomGenerator::global()->bounded(1000000));
        adminExec(QStringLiteral("CREATE DATABASE %1").arg(m_settings.database));
    } else {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            throw EngineError(EngineErrorCode::IO, QStringLiteral("No temporary folder for a test store."));
        m_settings.name = QStringLiteral("TEST");
        m_settings.driver = AliasSettings::Driver::SQLite;
        m_settings.path = m_dir->path();
    }
    // Set for both engines and kept in m_settings, so openAnother() uses the same take-over time.
    m_settings.lockTakeOverMs = lockTakeOverMs;
    Store::create(m_settings, tables);
    m_store = openOfficeStore(m_settings);
}

TestStore::~TestStore()
{
    // The store's connection is closed before the database is dropped.
    m_store.reset();
    if (m_settings.isPostgres()) {
        try {
            // WITH (FORCE) also ends connections that other stores opened with settings() still
            // hold; a failed drop is only logged, so the destructor never throws.
            adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_settings.database));
        } catch (const EngineError &e) {
            qWarning("Could not drop the test database %s: %s", qPrintable(m_settings.database),
                     qPrintable(e.message()));
        }
    }
}

} // namespace dv::test
