#pragma once

// A PostgreSQL server of a test's own, on a free local port, that the test
// may stop and start again under open windows and stores (the shared test
// server must keep running for the other tests). Made with the same script
// as the test command's server; initdb takes a few seconds.
//
//   if (!dv::test::PrivatePgServer::available()) QSKIP(...);   // see below
//   dv::test::PrivatePgServer server;
//   auto store = server.createStore();      // every shared table, empty
//   server.stop();  ...  server.start();
//
// available() is false when no PostgreSQL is configured for the tests (a
// test program run by hand); with DV_TEST_PG_REQUIRED a missing server
// binary fails instead of skipping.

#include "core/datastore/Store.h"
#include "core/records/Tables.h"

#include <QTemporaryDir>
#include <memory>

namespace dv::test {

class PrivatePgServer {
public:
    PrivatePgServer(); // starts it; throws std::runtime_error when it cannot
    ~PrivatePgServer();
    PrivatePgServer(const PrivatePgServer &) = delete;
    PrivatePgServer &operator=(const PrivatePgServer &) = delete;

    static bool available();

    int port() const { return m_port; }
    // Settings of a database on this server (created by createStore).
    AliasSettings settings(const QString &database = QStringLiteral("dv_private")) const;
    // Creates the database with these tables and opens it.
    std::unique_ptr<Store> createStore(const QList<TableDef> &tables = Tables::shared(),
                                       const QString &database = QStringLiteral("dv_private"));

    void stop();
    void start();
    bool running() const { return m_running; }

private:
    void run(const QStringList &arguments);
    std::unique_ptr<QTemporaryDir> m_dir;
    int m_port = 0;
    bool m_running = false;
};

} // namespace dv::test
