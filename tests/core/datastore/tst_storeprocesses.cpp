// Several workstations as real processes on one store (dvstoretool from
// DV_BIN_DIR): record locks, a holder that is killed or hangs, eight
// concurrent writers, and the change watcher. The SQLite take-over time is
// shortened for these stores, so waiting for it costs seconds.

#include "core/datastore/Table.h"
#include "support/TestStores.h"
#include "support/Workstation.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <memory>

using namespace dv;
using dv::test::Workstation;

namespace {

// The lock take-over time of the stores here; holders beat every fifth of it.
constexpr int kTakeOverMs = 2000;

void addTask(Store &store, const QString &recno)
{
    Table t(store, QStringLiteral("dayvault"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("Recno"), recno);
    t.setValue(QStringLiteral("Subject"), QStringLiteral("start"));
    QVERIFY(t.post());
}

// Task "R1" in the store, then two workstations on it: AB on WORKSTATION1
// and CD on WORKSTATION2.
struct TwoWorkstations {
    Workstation first;
    Workstation second;
};
TwoWorkstations twoWorkstationsOnR1(test::TestStore &ts)
{
    addTask(ts.store(), QStringLiteral("R1"));
    return {Workstation(ts.settings(), QStringLiteral("AB"), QStringLiteral("WORKSTATION1")),
            Workstation(ts.settings(), QStringLiteral("CD"), QStringLiteral("WORKSTATION2"))};
}

bool isOk(const QString &answer) { return answer == QLatin1String("ok"); }

// Whether a write transaction can begin on an SQLite store file right now.
bool writable(const QString &file)
{
    const QString name = QStringLiteral("dv-test-writable");
    bool began = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            QSqlQuery q(db);
            began = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            if (began)
                q.exec(QStringLiteral("ROLLBACK"));
        }
    }
    QSqlDatabase::removeDatabase(name);
    return began;
}

} // namespace

class TestStoreProcesses : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DV_BIN_DIR"))
            QSKIP("DV_BIN_DIR names the folder of the built programs (CTest sets it)");
        QVERIFY2(QFile::exists(test::storeToolPath()),
                 qPrintable(test::storeToolPath() + QStringLiteral(" is missing")));
    }

    void lockBetweenProcesses_data() { test::addEngineRows(); }
    void lockBetweenProcesses()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        auto [first, second] = twoWorkstationsOnR1(ts);
        QVERIFY(first.started() && second.started());
        const QString locked = QStringLiteral("error Locked Record locked by AB on WORKSTATION1.");

        QCOMPARE(first.ask(QStringLiteral("edit dayvault R1")), QStringLiteral("ok"));
        QCOMPARE(first.ask(QStringLiteral("set Subject one")), QStringLiteral("ok"));
        QCOMPARE(second.ask(QStringLiteral("edit dayvault R1")), locked);
        QCOMPARE(second.ask(QStringLiteral("update dayvault R1 Subject two")), locked);
        QVERIFY(second.ask(QStringLiteral("locks")).contains(QLatin1String("dayvault:R1:AB:WORKSTATION1:live")));

        // Free after post...
        QCOMPARE(first.ask(QStringLiteral("post")), QStringLiteral("ok"));
        QCOMPARE(second.ask(QStringLiteral("edit dayvault R1")), QStringLiteral("ok"));
        QCOMPARE(first.ask(QStringLiteral("edit dayvault R1")),
                 QStringLiteral("error Locked Record locked by CD on WORKSTATION2."));
        QCOMPARE(second.ask(QStringLiteral("cancel")), QStringLiteral("ok"));
        // ... and after cancel.
        QCOMPARE(first.ask(QStringLiteral("edit dayvault R1")), QStringLiteral("ok"));
        QCOMPARE(first.ask(QStringLiteral("cancel")), QStringLiteral("ok"));
        QCOMPARE(second.ask(QStringLiteral("update dayvault R1 Subject two")), QStringLiteral("ok"));
        QCOMPARE(first.ask(QStringLiteral("get dayvault R1 Subject")), QStringLiteral("ok two"));
    }

    // A workstation that dies with a record in edit blocks it for at most
    // the take-over bound (on one machine, and on PostgreSQL, not at all).
    void killedHolderFreesLock_data() { test::addEngineRows(); }
    void killedHolderFreesLock()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine, Tables::shared(), kTakeOverMs);
        auto [first, second] = twoWorkstationsOnR1(ts);
        QVERIFY(first.started() && second.started());
        QCOMPARE(first.ask(QStringLiteral("edit dayvault R1")), QStringLiteral("ok"));
        QVERIFY(second.ask(QStringLiteral("edit dayvault R1")).startsWith(QLatin1String("error Locked")));
        first.signal(SIGKILL);
        first.waitForEnd();

        // taskutil locks shows it as stale, and can clear it.
        const auto isStale = [](const QString &answer) { return answer.endsWith(QLatin1String(":stale")); };
        QCOMPARE(second.askUntil(QStringLiteral("locks"), isStale, 200, 10000),
                 QStringLiteral("ok dayvault:R1:AB:WORKSTATION1:stale"));
        QCOMPARE(second.ask(QStringLiteral("clearstale")), QStringLiteral("ok 1"));
        QCOMPARE(second.ask(QStringLiteral("locks")), QStringLiteral("ok"));

        QCOMPARE(second.askUntil(QStringLiteral("edit dayvault R1"), isOk, 200, kTakeOverMs + 5000),
                 QStringLiteral("ok"));
        QCOMPARE(second.ask(QStringLiteral("set Subject after")), QStringLiteral("ok"));
        QCOMPARE(second.ask(QStringLiteral("post")), QStringLiteral("ok"));
        QCOMPARE(second.ask(QStringLiteral("locks")), QStringLiteral("ok"));
    }

    // SQLite: while a holder beats it keeps its lock however long it holds
    // it; one that hangs loses it after the take-over time, never before,
    // and when it wakes up its post fails, even once the new holder is done.
    void hungHolderLosesLock()
    {
        test::TestStore ts(QStringLiteral("sqlite"), Tables::shared(), kTakeOverMs);
        auto [first, second] = twoWorkstationsOnR1(ts);
        Workstation third(ts.settings(), QStringLiteral("EF"), QStringLiteral("WORKSTATION3"));
        QVERIFY(first.started() && second.started() && third.started());
        QCOMPARE(first.ask(QStringLiteral("edit dayvault R1")), QStringLiteral("ok"));
        QCOMPARE(first.ask(QStringLiteral("set Subject first")), QStringLiteral("ok"));

        // Asked again and again for one and a half take-over times: still held.
        const QString lockedByFirst = QStringLiteral("error Locked Record locked by AB on WORKSTATION1.");
        const auto isNotLockedByFirst = [&](const QString &answer) { return answer != lockedByFirst; };
        QCOMPARE(third.askUntil(QStringLiteral("edit dayvault R1"), isNotLockedByFirst, 200, kTakeOverMs * 3 / 2),
                 lockedByFirst);

        // The holder hangs between two of its writes (a hang inside one would
        // keep the store's file lock and stop every workstation). The second
        // workstation first looks after that.
        for (int attempt = 1;; ++attempt) {
            QCOMPARE(first.ask(QStringLiteral("locks")).left(2), QStringLiteral("ok"));
            QVERIFY(first.stop(5000));
            if (writable(Store::sqliteFileName(ts.settings().path)))
                break;
            QVERIFY2(attempt < 20, "the stopped holder keeps the store's file lock");
            first.signal(SIGCONT);
        }
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(second.askUntil(QStringLiteral("edit dayvault R1"), isOk, 100, kTakeOverMs + 10000),
                 QStringLiteral("ok"));
        QVERIFY2(waited.elapsed() >= kTakeOverMs, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(second.ask(QStringLiteral("set Subject second")), QStringLiteral("ok"));

        first.signal(SIGCONT);
        QCOMPARE(first.ask(QStringLiteral("post")),
                 QStringLiteral("error Locked Record locked by CD on WORKSTATION2."));
        QCOMPARE(second.ask(QStringLiteral("post")), QStringLiteral("ok"));
        QCOMPARE(first.ask(QStringLiteral("post")),
                 QStringLiteral("error Locked The lock on this record was lost; the record was not saved."));
        QCOMPARE(first.ask(QStringLiteral("cancel")), QStringLiteral("ok")); // it was still in edit
        QCOMPARE(first.ask(QStringLiteral("get dayvault R1 Subject")), QStringLiteral("ok second"));
    }

    void eightConcurrentWriters_data() { test::addEngineRows(); }
    void eightConcurrentWriters()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        constexpr int kWriters = 8, kTasks = 60;
        std::vector<std::unique_ptr<QProcess>> procs;
        for (int i = 0; i < kWriters; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            const QString prefix = QString(QChar(u'A' + i * 3));
            p->start(test::storeToolPath(), test::storeToolArgs(ts.settings()) +
                                                QStringList{QStringLiteral("--user"), QStringLiteral("U%1").arg(i),
                                                            QStringLiteral("stress"), QString::number(kTasks), prefix});
            procs.push_back(std::move(p));
        }
        for (auto &p : procs) {
            QVERIFY(p->waitForFinished(300000));
            const QString output = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
            QVERIFY2(p->exitCode() == 0 && output.startsWith(QLatin1String("done appended=60 ")), qPrintable(output));
        }

        Table t(ts.store(), QStringLiteral("dayvault"));
        t.open();
        QCOMPARE(t.recordCount(), kWriters * kTasks);
        QStringList keys;
        for (t.first(); !t.eof(); t.next())
            keys << t.asString(QStringLiteral("Recno"));
        const QSet<QString> seen(keys.begin(), keys.end());
        QCOMPARE(keys.size(), kWriters * kTasks);
        QCOMPARE(seen.size(), keys.size()); // none twice
        for (int i = 0; i < kWriters; ++i)
            for (int n = 1; n <= kTasks; ++n)
                QVERIFY(
                    seen.contains(QStringLiteral("%1-%2").arg(QChar(u'A' + i * 3)).arg(n, 4, 10, QLatin1Char('0'))));
        if (!ts.isPostgres()) {
            QSqlQuery q(ts.store().database());
            QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        }
    }

    // One workstation's change watcher reports what another one posts and
    // deletes, table by table, and never its own changes.
    void watcherSeesOtherWorkstations_data() { test::addEngineRows(); }
    void watcherSeesOtherWorkstations()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        Workstation watching(ts.settings(), QStringLiteral("AB"), QStringLiteral("WS1"));
        Workstation writing(ts.settings(), QStringLiteral("CD"), QStringLiteral("WS2"));
        QVERIFY(watching.started() && writing.started());
        QCOMPARE(watching.ask(QStringLiteral("watch")), QStringLiteral("ok"));
        QCOMPARE(writing.ask(QStringLiteral("append taskctgy Work")), QStringLiteral("ok"));
        QCOMPARE(watching.changesUntil({QStringLiteral("taskctgy")}, 10000), QStringList{QStringLiteral("taskctgy")});

        // Its own post comes first; the reports up to the other's post name
        // only the other's table.
        QCOMPARE(watching.ask(QStringLiteral("append tasksubj Lunch")), QStringLiteral("ok"));
        QCOMPARE(writing.ask(QStringLiteral("append taskuser EF")), QStringLiteral("ok"));
        QCOMPARE(watching.changesUntil({QStringLiteral("taskuser")}, 10000), QStringList{QStringLiteral("taskuser")});

        QCOMPARE(writing.ask(QStringLiteral("delete taskctgy Work")), QStringLiteral("ok"));
        QCOMPARE(writing.ask(QStringLiteral("append tasksubj Tea")), QStringLiteral("ok"));
        const QStringList both{QStringLiteral("taskctgy"), QStringLiteral("tasksubj")};
        QCOMPARE(watching.changesUntil(both, 10000), both);
    }
};

QTEST_GUILESS_MAIN(TestStoreProcesses)
#include "tst_storeprocesses.moc"
