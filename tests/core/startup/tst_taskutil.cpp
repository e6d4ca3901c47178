// The system utility as administrators and scripts use it: a real process,
// its exit codes and what it leaves in the store and the configuration.

#include "core/datastore/AliasConfig.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"
#include "core/startup/PasswordHash.h"
#include "support/TaskutilRun.h"
#include "support/TestStores.h"

#include <QProcess>
#include <QtTest>

using namespace dv;

class TestTaskUtil : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_config;

    test::TaskutilResult run(const QStringList &args, const QByteArray &input = QByteArray())
    {
        return test::runTaskutil(args, m_config, QString(), input);
    }

private Q_SLOTS:
    void init()
    {
        m_config = m_dir.filePath(QString("engine-%1.ini").arg(QTest::currentTestFunction()));
        qputenv("DAYVAULT_ENGINE_CONFIG", m_config.toUtf8());
    }

    void initAliasAndUsersOnSqlite()
    {
        const QString folder = m_dir.filePath("office");
        auto r = run({"init", folder});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(QFileInfo::exists(Store::sqliteFileName(folder)));

        // A folder that already holds a store is refused and left alone.
        r = run({"init", folder});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains("already holds a store"));

        r = run({"alias", "set", "PLANDEX", folder});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(AliasConfig::alias("PLANDEX")->path, folder);
        QVERIFY(run({"alias", "list"}).out.contains("PLANDEX\t" + folder));

        QCOMPARE(run({"user", "add", "ab", "Anna Berg", "--supervisor"}).exitCode, 0);
        r = run({"user", "add", "CD", "Carl Dorn", "--password"}, "Secret Word\n");
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(run({"user", "add", "CD", "Again"}).exitCode, 1); // exists already
        QCOMPARE(run({"user", "rename", "AB", "Anna Berg-Lund"}).exitCode, 0);

        auto store = openOfficeStore("PLANDEX");
        Table users(*store, "taskuser");
        users.open();
        QVERIFY(users.findKey({"AB"}));
        QCOMPARE(users.asString("fullname"), QString("Anna Berg-Lund"));
        QVERIFY(users.asBoolean("supervisor"));
        QVERIFY(users.isNull("password"));
        QVERIFY(users.findKey({"CD"}));
        const QString stored = users.asString("password");
        QVERIFY(stored.startsWith("$argon2id$"));       // never the password itself
        QVERIFY(verifyPassword("secret word", stored)); // the login lower-cases what is typed
        users.close();

        QCOMPARE(run({"user", "password", "CD", "--clear"}).exitCode, 0);
        QCOMPARE(run({"user", "remove", "AB"}).exitCode, 0);
        r = run({"user", "list"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!r.out.contains("AB\t"));
        QVERIFY(r.out.contains("CD\tCarl Dorn\tno password"));
        QCOMPARE(run({"locks"}).out.trimmed(), QString("No record is locked."));
    }

    // A script that stops reading early (grep -q finds the first line) must
    // not make the listing fail: taskutil ends with its own exit code.
    void endsNormallyWhenTheReaderStopsEarly()
    {
        QFile config(m_config);
        QVERIFY(config.open(QIODevice::WriteOnly));
        for (int i = 0; i < 200; ++i) // written line by line, long after grep has gone
            config.write(QString("[ALIAS%1]\nPATH=%2/folder-of-office-%1\n").arg(i).arg(m_dir.path()).toUtf8());
        config.close();
        QProcess sh;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DAYVAULT_ENGINE_CONFIG", m_config);
        env.insert("TASKUTIL", qEnvironmentVariable("DV_BIN_DIR") + "/taskutil");
        sh.setProcessEnvironment(env);
        sh.start("bash", {"-c", "set -o pipefail; \"$TASKUTIL\" alias list | grep -q '^ALIAS0\t'"});
        QVERIFY(sh.waitForFinished(60000));
        QCOMPARE(sh.exitStatus(), QProcess::NormalExit);
        QVERIFY2(sh.exitCode() == 0, sh.readAllStandardError().constData());
    }

    void badArgumentsAndMissingThings_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no command") << QStringList{} << 2 << "usage";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "Unknown command";
        QTest::newRow("undefined alias") << QStringList{"--alias", "X", "user", "add", "AB", "Name"} << 1
                                         << "Alias X is not defined";
        QTest::newRow("alias to a missing folder")
            << QStringList{"alias", "set", "PLANDEX", "/nonexistent/dayvault"} << 1 << "does not exist";
        QTest::newRow("malformed server address")
            << QStringList{"alias", "set", "PLANDEX", "postgresql://host/db;drop"} << 2 << "Expected postgresql://";
        QTest::newRow("no PLANDEX alias yet") << QStringList{"user", "list"} << 1 << "not defined";
        QTest::newRow("init without a folder") << QStringList{"init"} << 2 << "init takes a folder";
    }
    void badArgumentsAndMissingThings()
    {
        QFETCH(QStringList, args);
        const auto r = run(args);
        QTEST(r.exitCode, "exitCode");
        QFETCH(QString, message);
        QVERIFY2(r.err.contains(message) || r.out.contains(message), qPrintable(r.err + r.out));
    }

    // Every verb the usage names tells its own usage on --help, on standard
    // output with exit 0, and only its own lines.
    void everyVerbHasItsOwnHelp()
    {
        const auto full = run({"--help"});
        QCOMPARE(full.exitCode, 0);
        QSet<QString> verbs;
        static const QRegularExpression line(R"(^  taskutil (?:\[--alias NAME\] )?(\S+))");
        for (const QString &l : full.out.split('\n')) {
            const auto m = line.match(l);
            if (m.hasMatch())
                verbs.insert(m.captured(1));
        }
        QVERIFY2(verbs.size() >= 9,
                 qPrintable(full.out)); // init alias user locks indexes report holidays mail broadcast
        for (const QString &verb : std::as_const(verbs)) {
            const auto r = run({verb, "--help"});
            QVERIFY2(r.exitCode == 0 && r.err.isEmpty(), qPrintable(verb + ": " + r.err));
            QVERIFY2(r.out.startsWith("usage:\n"), qPrintable(r.out));
            int lines = 0;
            for (const QString &l : r.out.split('\n')) {
                const auto m = line.match(l);
                if (m.hasMatch()) {
                    QCOMPARE(m.captured(1), verb);
                    ++lines;
                }
            }
            QVERIFY2(lines >= 1, qPrintable(verb + ":\n" + r.out));
        }
        // A sub-command's help is its verb's.
        const auto sub = run({"holidays", "import", "--help"});
        QCOMPARE(sub.exitCode, 0);
        QVERIFY(sub.out.contains("holidays import COUNTRY"));
        QVERIFY(!sub.out.contains(" mail "));
    }

    // A bad command line gets one line: the fault and where to read more.
    void usageFaultIsOneLineWithAHint_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");
        QTest::newRow("unknown command") << QStringList{"frobnicate"}
                                         << "taskutil: Unknown command frobnicate (see taskutil --help)";
        QTest::newRow("init") << QStringList{"init"}
                              << "taskutil: init takes a folder, or --alias NAME (see taskutil init --help)";
        QTest::newRow("user option") << QStringList{"user", "add", "AB", "Ann", "--boss"}
                                     << "taskutil: Unknown option --boss (see taskutil user --help)";
        QTest::newRow("mail") << QStringList{"mail", "send", "AB"}
                              << "taskutil: mail send needs FROM, TO and SUBJECT (see taskutil mail --help)";
        QTest::newRow("holidays") << QStringList{"holidays", "frob"}
                                  << "taskutil: Unknown holidays command frob (see taskutil holidays --help)";
        QTest::newRow("indexes") << QStringList{"indexes", "now"}
                                 << "taskutil: indexes takes no arguments (see taskutil indexes --help)";
    }
    void usageFaultIsOneLineWithAHint()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, line);
        const QString folder = m_dir.filePath(QString("faults-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
        QCOMPARE(run({"init", folder}).exitCode, 0);
        QCOMPARE(run({"alias", "set", "PLANDEX", folder}).exitCode, 0);
        const auto r = run(args);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.err, line + "\n");
        QVERIFY(r.out.isEmpty());
    }

    void userIdIsChecked()
    {
        const QString folder = m_dir.filePath("ids");
        QCOMPARE(run({"init", folder}).exitCode, 0);
        QCOMPARE(run({"alias", "set", "PLANDEX", folder}).exitCode, 0);
        const auto r = run({"user", "add", "ABCD", "Too Long"});
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains("one to three letters or digits"));
    }

    void initOnPostgresAlias()
    {
        DV_REQUIRE_ENGINE(QStringLiteral("postgres"));
        // An empty database that the alias names: init creates every table once.
        const QString db = QString("dvtaskutil%1").arg(QCoreApplication::applicationPid());
        const QString host = qEnvironmentVariable("DV_TEST_PG_HOST", "127.0.0.1");
        const QString port = qEnvironmentVariable("DV_TEST_PG_PORT");
        const QString user = qEnvironmentVariable("DV_TEST_PG_USER", "postgres");
        {
            QProcess psql;
            psql.start("psql", {"-h", host, "-p", port, "-U", user, "-d", "postgres", "-c",
                                "DROP DATABASE IF EXISTS " + db + "; "});
            psql.waitForFinished();
            psql.start("psql", {"-h", host, "-p", port, "-U", user, "-d", "postgres", "-c", "CREATE DATABASE " + db});
            psql.waitForFinished();
            QCOMPARE(psql.exitCode(), 0);
        }
        const QString url = QString("postgresql://%1@%2:%3/%4").arg(user, host, port, db);
        QCOMPARE(run({"alias", "set", "OFFICE", url}).exitCode, 0);
        auto r = run({"init", "--alias", "OFFICE"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        r = run({"init", "--alias", "OFFICE"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(run({"--alias", "OFFICE", "user", "add", "EF", "Eva Fisch"}).exitCode, 0);
        QVERIFY(run({"--alias", "OFFICE", "user", "list"}).out.contains("EF\tEva Fisch"));
        QProcess psql;
        psql.start("psql", {"-h", host, "-p", port, "-U", user, "-d", "postgres", "-c",
                            "DROP DATABASE " + db + " WITH (FORCE)"});
        psql.waitForFinished();
    }

    void unreachableServer()
    {
        QCOMPARE(run({"alias", "set", "GONE", "postgresql://nobody@127.0.0.1:1/none"}).exitCode, 0);
        const auto r = run({"--alias", "GONE", "user", "list"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.startsWith("taskutil: "));
    }
};

QTEST_GUILESS_MAIN(TestTaskUtil)
#include "tst_taskutil.moc"
