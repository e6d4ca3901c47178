/*
 * Runs a throwaway PostgreSQL server for one test through an external script, with its data folder
 * in a temporary directory and a port picked from the free local ones. The constructor picks the
 * port and starts the server, and the destructor stops it. Repeated stop() or start() calls do
 * nothing, because m_running tracks the state. createStore() makes a database with psql, creates
 * the tables and opens a store with the settings that settings() returns. A failing script or psql
 * becomes a std::runtime_error that carries the tool's output.
 */
#include "support/PrivatePgServer.h"

#include "support/TestStores.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <stdexcept>

namespace dv::test {

namespace {

// The script path is relative to DV_SOURCE_DIR.
QString serverScript()
{
    const QString source = qEnvironmentVariable("DV_SOURCE_DIR");
    return QDir(source).filePath(QStringLiteral("scripts/pg-test-server"));
}

// Port 0 lets the system choose a free port; the probe's listener closes when it goes out of
// scope, leaving the port for the server.
int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("no free local port");
    return probe.serverPort();
}

} // namespace

bool PrivatePgServer::available()
{
    return engineAvailable(QStringLiteral("postgres")) && QFile::exists(serverScript());
}

PrivatePgServer::PrivatePgServer() : m_dir(std::make_unique<QTemporaryDir>())
{
    if (!m_dir->isValid())
        throw std::runtime_error("no temporary folder for a private server");
    // The server runs as the postgres system user when the tests run as root.
    QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther);
    m_port = freePort();
    start();
}

PrivatePgServer::~PrivatePgServer()
{
    // Failures are only logged, so the destructor never throws.
    try {
        stop();
    } catch (const std::exception &e) {
        qWarning("Could not stop the private PostgreSQL server: %s", e.what());
    }
}

void PrivatePgServer::run(const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(serverScript(), arguments);
    // Waits up to 120 seconds; with merged channels the error text holds both standard output and
    // standard error.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(
            ("pg-test-server " + arguments.join(u' ') + ": " + QString::fromLocal8Bit(p.readAll())).toStdString());
}

void PrivatePgServer::start()
{
    if (m_running)
        return;
    run({QStringLiteral("start"), m_dir->filePath(QStringLiteral("data")), QString::number(m_port)});
    m_running = true;
}

void PrivatePgServer::stop()
{
    if (!m_running)
        return;
    // The flag is cleared before the script runs, so a stop that throws is not retried by the
    // destructor.
    m_running = false;
    run({QStringLiteral("stop"), m_dir->filePath(QStringLiteral("data"))});
}

AliasSettings PrivatePgServer::settings(const QString &database) const
{
    AliasSettings a;
    a.name = QStringLiteral("PRIVATE");
    a.driver = AliasSettings::Driver::PostgreSQL;
    a.host = QStringLiteral("127.0.0.1");
    a.port = m_port;
    a.user = QStringLiteral("postgres");
    a.database = database;
    return a;
}

std::unique_ptr<Store> PrivatePgServer::createStore(const QList<TableDef> &tables, const QString &database)
{
    {
        // psql connects to the maintenance database "postgres", because the target database does
        // not exist yet.
        QProcess psql;
        psql.start(QStringLiteral("psql"),
                   {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(m_port),
                    QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"), QStringLiteral("postgres"),
                    QStringLiteral("-c"), QStringLiteral("CREATE DATABASE %1").arg(database)});
        if (!psql.waitForFinished(60000) || psql.exitCode() != 0)
            throw std::runtime_error(
                ("CREATE DATABASE failed: " + QString::fromLocal8Bit(psql.readAllStandardError())).toStdString());
    }
    const AliasSettings a = settings(database);
    // Creates the tables in the new database, then opens it as an office store.
    Store::create(a, tables);
    return openOfficeStore(a);
}

} // namespace dv::test
